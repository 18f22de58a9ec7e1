/*
 * Turns SDL events into the engine's keys, mouse, axes and touches, and samples the pad. A frame
 * runs as beginFrame, handle for each event, then endFrame, which publishes the touches and
 * refreshes the pad state; setSizes has to be current before events that carry positions. Keyboard
 * keys pass through the player's bindings, while pad buttons go straight to the game's default
 * names. Touches live across frames, and beginFrame ages their phases.
 */
#include "app/window/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace app {
namespace {

std::string keyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "back";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN: return "return";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    default: break;
  }
  std::string n = SDL_GetKeyName(k);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return n;
}

constexpr int kMouseFinger = 0;   // the mouse is finger 0
constexpr int kTouchBase = 1000;  // real fingers get ids above it

float axisValue(SDL_GameController* c, SDL_GameControllerAxis a) {
  float v = float(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
  return std::fabs(v) < 0.12f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// The pad's buttons act as the keyboard's keys, so the game sees one set of controls.
const char* gamepadKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return "back";  // pause, close a panel
    case SDL_CONTROLLER_BUTTON_X: return "e";         // engine
    case SDL_CONTROLLER_BUTTON_Y: return "c";         // camera
    default: return nullptr;  // A is the handbrake, read as held each frame
  }
}

// bindings runs parallel to kActions. With the action whose default is "e" bound to "r", "r"
// returns "e" and "e" returns "". Bound keys are searched first, so two actions that swapped keys
// both still work.
std::string boundKeyName(const std::string& key, const controls::Bindings& bindings) {
  for (size_t i = 0; i < bindings.size(); ++i)
    if (bindings[i] == key) return controls::kActions[i].defaultKey;
  for (const auto& a : controls::kActions)
    if (key == a.defaultKey) return "";  // its action is on another key now
  return key;
}

void SdlInput::key(const std::string& name, bool down, eng::Input& in) {
  std::string game = boundKeyName(name, bindings_), raw = "key:" + name;
  if (down) {
    in.pressKey(raw);
    if (!game.empty()) in.pressKey(game);
  } else {
    in.releaseKey(raw);
    if (!game.empty()) in.releaseKey(game);
  }
}

// Does nothing while a pad is held; otherwise takes the first device that opens as a game
// controller.
void SdlInput::openAnyController() {
  for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
}

SdlInput::~SdlInput() {
  if (controller_) SDL_GameControllerClose(controller_);
}

// SDL counts window points downwards, the game drawable pixels upwards: in an 800x600 window with
// 1600x1200 pixels, (100, 50) becomes (200, 1100).
eng::Vec2 SdlInput::toPixels(float x, float y) const {
  float sx = float(pixW_) / float(std::max(winW_, 1)), sy = float(pixH_) / float(std::max(winH_, 1));
  return {x * sx, float(pixH_) - y * sy};
}

// Began starts the finger afresh, even if its id is still listed; a move or release for an unknown
// finger is dropped.
void SdlInput::touch(int id, eng::Vec2 p, eng::TouchPhase phase) {
  auto it = touches_.find(id);
  if (phase == eng::TouchPhase::Began || it == touches_.end()) {
    if (phase != eng::TouchPhase::Began && it == touches_.end()) return;
    touches_[id] = {id, p, {}, eng::TouchPhase::Began};
    return;
  }
  eng::Touch& t = it->second;
  // Several moves can arrive in one frame, so the deltas add up until beginFrame clears them.
  t.deltaPosition = t.deltaPosition + (p - t.position);
  t.position = p;
  if ((phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Canceled) && t.phase == eng::TouchPhase::Began)
    endNextFrame_[id] = phase;
  else if (phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Canceled) t.phase = phase;
  else if (t.phase != eng::TouchPhase::Began) t.phase = eng::TouchPhase::Moved;
}

void SdlInput::beginFrame(eng::Input& in) {
  in.beginFrame();
  // An ended touch was published by the last endFrame, so it can go now. The others fall back to
  // Stationary unless a parked end is due.
  for (auto it = touches_.begin(); it != touches_.end();) {
    eng::TouchPhase ph = it->second.phase;
    if (ph == eng::TouchPhase::Ended || ph == eng::TouchPhase::Canceled) { it = touches_.erase(it); continue; }
    it->second.deltaPosition = {};
    auto late = endNextFrame_.find(it->first);
    it->second.phase = late != endNextFrame_.end() ? late->second : eng::TouchPhase::Stationary;
    ++it;
  }
  endNextFrame_.clear();
}

bool SdlInput::handle(const SDL_Event& e, eng::Input& in) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is skipped so that holding a key gives one press.
      if (!e.key.repeat) key(keyName(e.key.keysym.sym), true, in);
      return true;
    case SDL_KEYUP:
      key(keyName(e.key.keysym.sym), false, in);
      return true;
    case SDL_MOUSEMOTION: {
      // SDL also makes mouse events out of touches; the finger events below handle those, and
      // taking both would count a tap twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      eng::Vec2 p = toPixels(float(e.motion.x), float(e.motion.y));
      in.setMousePosition(p);
      in.addAxis("Mouse X", float(e.motion.xrel) * 0.1f);
      in.addAxis("Mouse Y", -float(e.motion.yrel) * 0.1f);
      if (touches_.count(kMouseFinger)) touch(kMouseFinger, p, eng::TouchPhase::Moved);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      eng::Vec2 p = toPixels(float(e.button.x), float(e.button.y));
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      in.setMouse(p, b, down);
      if (b == 0) touch(kMouseFinger, p, down ? eng::TouchPhase::Began : eng::TouchPhase::Ended);
      return true;
    }
    case SDL_MOUSEWHEEL:
      in.addAxis("Mouse ScrollWheel", float(e.wheel.y) * 0.1f);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      eng::Vec2 p{e.tfinger.x * float(pixW_), float(pixH_) - e.tfinger.y * float(pixH_)};
      // Finger 7 becomes 1007, clear of the mouse's 0; the remainder keeps SDL's 64-bit id within
      // an int.
      int id = kTouchBase + int(e.tfinger.fingerId % 100000);
      touch(id, p,
            e.type == SDL_FINGERDOWN ? eng::TouchPhase::Began
            : e.type == SDL_FINGERUP ? eng::TouchPhase::Ended
                                     : eng::TouchPhase::Moved);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index; in the removal event below it is an instance id, hence the
      // different lookups.
      if (!controller_ && SDL_IsGameController(e.cdevice.which)) controller_ = SDL_GameControllerOpen(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        openAnyController();  // a second pad takes over
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const char* key = gamepadKey(e.cbutton.button)) in.pressKey(key);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (const char* key = gamepadKey(e.cbutton.button)) in.releaseKey(key);
      return true;
    default:
      return false;
  }
}

void SdlInput::endFrame(eng::Input& in) {
  std::vector<eng::Touch> list;
  for (auto& [id, t] : touches_) list.push_back(t);
  in.setTouches(std::move(list));
  // Cleared first, so an unplugged pad reads as released everywhere.
  pad_ = {};
  if (controller_) {
    pad_.connected = true;
    pad_.throttle = axisValue(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    pad_.brake = axisValue(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    pad_.steer = axisValue(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    pad_.handbrake = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0;
  }
}

}  // namespace app
