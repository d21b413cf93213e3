/*
 * Holds calls described in data and runs them. Read checks each call against the type registry
 * while loading and stores the type and method it found, so Invoke only has to find the target
 * object and its component. Bad data is reported at load, while a target that has gone missing by
 * the time of the call is logged and skipped.
 */
#include "engine/scene/EventList.hpp"

#include "engine/core/Log.hpp"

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

void FieldCodec<EventList>::Read(EventList& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) ctx.Fail(path, "expected an array of calls, got " + JsonKind(j));
  // Sized once up front, so no entry moves while the others are read.
  out.entries.assign(j.size(), {});
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string p = path + "/" + std::to_string(i);
    const Json& e = j[i];
    if (!e.is_object()) ctx.Fail(p, "expected {\"target\", \"method\", \"argument\"}");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
        ctx.Fail(p + "/" + it.key(), "unknown key");
    if (!e.contains("method") || !e["method"].is_string())
      ctx.Fail(p + "/method", "expected \"Component.Method\"");
    const std::string method = e["method"].get<std::string>();
    // Splits at the first dot: "Door.Open" gives the type "Door" and the method "Open".
    const size_t dot = method.find('.');
    const TypeInfo* type =
        dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(method.substr(0, dot));
    if (!type) ctx.Fail(p + "/method", "unknown component in \"" + method + "\"");
    const MethodInfo* m = type->FindMethod(method.substr(dot + 1));
    if (!m) ctx.Fail(p + "/method", type->name + " has no method \"" + method.substr(dot + 1) + "\"");
    // A missing argument and an explicit null both count as none.
    Json arg = e.value("argument", Json());
    const std::string kind = arg.is_null()             ? ""
                             : arg.is_boolean()        ? "bool"
                             : arg.is_number_integer() ? "int"
                             : arg.is_number()         ? "float"
                             : arg.is_string()         ? "string"
                                                       : "?";
    // A whole number may stand for a float, but not the reverse: 3 fits a float method, 3.5 does
    // not fit an int one.
    const bool fits = kind == m->argKind || (m->argKind == "float" && kind == "int");
    if (!fits)
      ctx.Fail(p + "/argument", method + " takes " +
                                    (m->argKind.empty() ? "no argument" : "a " + m->argKind) + ", got " +
                                    (kind.empty() ? "none" : kind));
    // Methods read their argument as an int or a float: one those cannot hold is refused here.
    if (m->argKind == "int") {
      // Only the check matters: the value read is dropped and the entry keeps the JSON.
      int checked = 0;
      FieldCodec<int>::Read(checked, arg, ctx, p + "/argument");
    } else if (m->argKind == "float") {
      float checked = 0;
      FieldCodec<float>::Read(checked, arg, ctx, p + "/argument");
    }
    out.entries[i].type = type;
    out.entries[i].method = m;
    out.entries[i].argument = std::move(arg);
    if (!e.contains("target")) ctx.Fail(p + "/target", "missing");
    // Kept as text for Invoke's warnings, when the reference may no longer lead to an object.
    out.entries[i].targetPath = e["target"].is_string() ? e["target"].get<std::string>() : e["target"].dump();
    FieldCodec<Ref<GameObject>>::Read(out.entries[i].target, e["target"], ctx, p + "/target");
  }
}

}  // namespace engine
