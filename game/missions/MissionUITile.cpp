/*
 * Fills one mission tile from values handed in by its caller and switches its lock and selection
 * looks. SetDetails writes the texts, restarts their tweens, sets the picture and the time badge,
 * and ends in Lock or Unlock, which both go through ShowLock. Selection is separate: Select and
 * Deselect only recolour the frame.
 */
#include "game/missions/MissionUITile.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {
namespace {

// A list that needs a locked and an unlocked element: refused at load when shorter, so that
// Lock() and Unlock() never index past its end.
template <class V>
void LockLookField(engine::TypeInfo& info, const char* name, std::vector<V> MissionUITile::*member) {
  info.fields.push_back(
      {name, [member](void* o, const engine::Json& j, engine::LoadContext& ctx, const std::string& path) {
         // Read into a local list first, so the length is checked before the tile's own list is
         // replaced.
         std::vector<V> v;
         engine::FieldCodec<std::vector<V>>::Read(v, j, ctx, path);
         if (v.size() < 2) ctx.Fail(path, "needs two elements: locked, then unlocked");
         static_cast<MissionUITile*>(o)->*member = std::move(v);
       }});
}

void Replay(engine::Ref<engine::Tween>& tween) {
  if (engine::Tween* t = tween.Get()) {
    t->Recreate();
    t->Play();
  }
}

}  // namespace

ENGINE_COMPONENT(MissionUITile) {
  Field("Title", &MissionUITile::Title);
  Field("Description", &MissionUITile::Description);
  Field("Thumbnail", &MissionUITile::Thumbnail);
  Field("TimerUI", &MissionUITile::TimerUI);
  Field("TimeText", &MissionUITile::TimeText);
  Field("Selection", &MissionUITile::Selection);
  Field("SelectedColor", &MissionUITile::SelectedColor);
  Field("NormalColor", &MissionUITile::NormalColor);
  Field("LockUnlock", &MissionUITile::LockUnlock);
  // The two lock lists use the length-checking reader because Lock takes element 0 and Unlock
  // element 1.
  LockLookField(*info_, "LockUnlockSprites", &MissionUITile::LockUnlockSprites);
  LockLookField(*info_, "LockUnlockColors", &MissionUITile::LockUnlockColors);
  Field("button", &MissionUITile::button);
  Field("titleAmim", &MissionUITile::titleAmim);
  Field("descriptionAnim", &MissionUITile::descriptionAnim);
  Method("Lock", &MissionUITile::Lock);
  Method("Unlock", &MissionUITile::Unlock);
  Method("Select", &MissionUITile::Select);
  Method("Deselect", &MissionUITile::Deselect);
}

void MissionUITile::SetDetails(const std::string& title, const std::string& description,
                               std::shared_ptr<engine::Sprite> thumbnail, const std::string& formatedTime,
                               bool isLocked) {
  if (engine::Text* t = Title.Get()) t->text = title;
  if (engine::Text* t = Description.Get()) t->text = description;
  // Both tweens restart on every call, even when the text is the same as before.
  Replay(titleAmim);
  Replay(descriptionAnim);
  // A null thumbnail is assigned too, so a refilled tile doesn't keep the previous mission's
  // picture.
  if (engine::Image* i = Thumbnail.Get()) i->sprite = std::move(thumbnail);
  if (!formatedTime.empty()) {
    if (engine::Text* t = TimeText.Get()) t->text = formatedTime;
    if (engine::GameObject* badge = TimerUI.Get()) badge->SetActive(true);
  } else if (engine::GameObject* badge = TimerUI.Get()) {
    badge->SetActive(false);
  }
  // One of the two runs on each fill, so a reused tile can't keep its old lock look.
  if (isLocked)
    Lock();
  else
    Unlock();
}

void MissionUITile::Lock() { ShowLock(0); }
void MissionUITile::Unlock() { ShowLock(1); }

void MissionUITile::ShowLock(size_t look) {
  engine::Image* badge = LockUnlock.Get();
  if (!badge) return;
  // Tiles made in code rather than loaded may lack the looks; the badge then stays as it is.
  if (look < LockUnlockSprites.size()) badge->sprite = LockUnlockSprites[look];
  if (look < LockUnlockColors.size()) badge->color = LockUnlockColors[look];
}

// Other tiles are not touched, so the caller must deselect the previous one.
void MissionUITile::Select() {
  if (engine::Image* frame = Selection.Get()) frame->color = SelectedColor;
}

void MissionUITile::Deselect() {
  // The default NormalColor has alpha 0, so the frame turns invisible while its object stays
  // active.
  if (engine::Image* frame = Selection.Get()) frame->color = NormalColor;
}

}  // namespace game
