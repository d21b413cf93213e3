#include "engine/scene/EventList.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

void EventList::Invoke() {
  // Copy first: a call may change this list (a button that rebinds itself).
  const std::vector<Entry> calls = entries;
  for (const Entry& e : calls) {
    // Named only when something is wrong: a click must not build strings.
    const auto notCalled = [&e](const std::string& why) {
      Log::Warning(e.type->name + "." + e.method->name + " not called: its target " + e.targetPath + why);
    };
    GameObject* target = Engine::Current().Resolve(e.target);
    if (!target) {
      notCalled(" is gone");
      continue;
    }
    Component* component = nullptr;
    // Takes the first component of exactly this type; a second one on the same object is not
    // called.
    for (const auto& c : target->Components())
      if (c->Type() == e.type) {
        component = c.get();
        break;
      }
    if (component)
      e.method->call(*component, e.argument);
    else
      notCalled(" has no " + e.type->name);
  }
  // Comes after the listed calls, and a skipped one does not hold it back.
  listeners_.Invoke();
}

namespace {
// The kind of a written argument as methods name theirs: "" for none, "?" for one no method takes.
std::string ArgumentKind(const Json& arg) {
  if (arg.is_null()) return "";
  if (arg.is_boolean()) return "bool";
  if (arg.is_number_integer()) return "int";
  if (arg.is_number()) return "float";
  return arg.is_string() ? "string" : "?";
}

// Reads "Component.Method" into the entry's type and method.
void ReadMethod(EventList::Entry& out, const Json& e, LoadContext& ctx, const std::string& at) {
  if (!e.contains("method") || !e["method"].is_string()) ctx.Fail(at, "expected \"Component.Method\"");
  const std::string method = e["method"].get<std::string>();
  const size_t dot = method.find('.');
  out.type = dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(method.substr(0, dot));
  if (!out.type) ctx.Fail(at, "unknown component in \"" + method + "\"");
  out.method = out.type->FindMethod(method.substr(dot + 1));
  if (!out.method) ctx.Fail(at, out.type->name + " has no method \"" + method.substr(dot + 1) + "\"");
}

// The argument as the entry's method takes it; one it does not take is refused.
MethodArgument ReadArgument(const EventList::Entry& entry, const Json& arg, LoadContext& ctx,
                            const std::string& at) {
  const std::string& takes = entry.method->argKind;
  const std::string kind = ArgumentKind(arg);
  if (kind != takes && (takes != "float" || kind != "int"))
    ctx.Fail(at, entry.type->name + "." + entry.method->name + " takes " +
                     (takes.empty() ? "no argument" : "a " + takes) + ", got " +
                     (kind.empty() ? "none" : kind));
  // A number the method's int or float cannot hold is refused here.
  if (takes == "int") {
    int value = 0;
    FieldCodec<int>::Read(value, arg, ctx, at);
    return value;
  }
  if (takes == "float") {
    float value = 0;
    FieldCodec<float>::Read(value, arg, ctx, at);
    return value;
  }
  if (takes == "bool") return arg.get<bool>();
  if (takes == "string") return arg.get<std::string>();
  return {};
}
}  // namespace

void FieldCodec<EventList>::Read(EventList& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) ctx.Fail(path, "expected an array of calls, got " + JsonKind(j));
  out.entries.assign(j.size(), {});
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string p = path + "/" + std::to_string(i);
    const Json& e = j[i];
    EventList::Entry& entry = out.entries[i];
    if (!e.is_object()) ctx.Fail(p, "expected {\"target\", \"method\", \"argument\"}");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
        ctx.Fail(p + "/" + it.key(), "unknown key");
    ReadMethod(entry, e, ctx, p + "/method");
    entry.argument = ReadArgument(entry, e.value("argument", Json()), ctx, p + "/argument");
    if (!e.contains("target")) ctx.Fail(p + "/target", "missing");
    entry.targetPath = e["target"].is_string() ? e["target"].get<std::string>() : e["target"].dump();
    FieldCodec<Ref<GameObject>>::Read(entry.target, e["target"], ctx, p + "/target");
  }
}

}  // namespace engine
