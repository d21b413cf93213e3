#pragma once
// Load-time rules for the animation data types that the field-by-field registry cannot express:
// rules across fields (an event time within the clip's length, a condition naming a declared
// parameter) and values whose JSON kind depends on another field.
#include <string>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

/// Wraps every field reader registered so far in `info` so that the first one read for an
/// instance queues `check(instance, ctx)` to run once the whole file is read and its references
/// resolved. T needs a `bool checkQueued` member. An empty JSON object reads no field, so its
/// defaults must be a valid (empty) value.
template <class T>
void CheckAfterFields(TypeInfo& info, void (*check)(T&, const LoadContext&)) {
  for (FieldInfo& f : info.fields) {
    f.read = [read = std::move(f.read), check](void* o, const Json& j, LoadContext& ctx,
                                               const std::string& path) {
      read(o, j, ctx, path);
      T& self = *static_cast<T*>(o);
      if (self.checkQueued) return;
      self.checkQueued = true;
      ctx.Defer([&self, &ctx, check] { check(self, ctx); });
    };
  }
}

/// Registers a field kept as raw JSON (its meaning depends on other fields); `accept` names
/// the kinds allowed and fails through ctx otherwise.
template <class T>
void JsonField(TypeInfo& info, const char* name, Json T::*member,
               void (*accept)(const Json& j, const LoadContext& ctx, const std::string& path)) {
  info.fields.push_back(
      {name, [member, accept](void* o, const Json& j, LoadContext& ctx, const std::string& path) {
         accept(j, ctx, path);
         static_cast<T*>(o)->*member = j;
       }});
}

}  // namespace engine
