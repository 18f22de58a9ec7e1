/*
 * Runs the game in an SDL window, either live or for one offscreen picture. A GameWindow must be
 * opened before it is attached to a world, since attaching uses the drawable size and the audio
 * and UI systems of that world. Each live frame then pumps events, drives the truck, advances the
 * world, renders and presents. The screenshot path uses the same window but advances by fixed
 * steps and draws only once, at the end. In both, the window is declared before the session, so
 * the world is destroyed while the window still exists.
 */
#include "app/window/game_window.h"

#include "app/level_map.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <iostream>
#include <thread>

#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/frame_pacer.h"
#include "app/replay/best_runs.h"
#include "app/replay/player.h"
#include "app/replay/recorder.h"
#include "app/replay/watch.h"
#include "app/session.h"
#include "app/window/player_driver.h"
#include "app/window/png_writer.h"
#include "app/window/replay_window.h"
#include "app/window/sdl_audio.h"
#include "app/window/sdl_input.h"
#include "game/progress/control_settings.h"
#include "app/window/ui_renderer.h"
#include "content/art/sounds.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/ui/ui_input.h"
#include "platform/ads/ad_platform.h"

namespace app {

struct GameWindow::Impl {
  // The handles start empty and are tested one by one in the destructor, so an open() that stopped
  // halfway is still undone correctly. The context goes before its window, and SDL itself last.
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlUp = false;
  GlRenderer gl;
  UiRenderer ui;
  SdlInput input;
  PlayerDriver driver;
  eng::UiInputSystem* uiInput = nullptr;
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlUp) SDL_Quit();
  }
};

// Splits at the first 'x' and requires each half to be a whole number from 64 to 16384. "1280x720"
// gives 1280 and 720; "1280x720x2" fails because the second number stops at the next 'x'. On
// failure the outputs may already be changed: "1280x10" leaves 1280 and 10 behind.
bool parseWindowSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto num = [](std::string_view v, int& out) {
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && out >= 64 && out <= 16384;
  };
  return num(std::string_view(s).substr(0, x), w) && num(std::string_view(s).substr(x + 1), h);
}

std::string noDisplayHelp(const std::string& why) {
  return "haulroad: no window with OpenGL ES 3 could be opened here (" + why +
         ").\n"
         "  Play without a display:     haulroad --headless\n"
         "  Render a frame offscreen:   SDL_VIDEODRIVER=offscreen haulroad --screenshot out.png\n";
}

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}
GameWindow::~GameWindow() = default;

// Each failing step fills in the error and returns at once; what was opened up to then is released
// by the destructor of Impl, not here.
bool GameWindow::open(const WindowConfig& cfg, std::string* error) {
  // Fingers arrive as touches of their own; no copies as mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Hints for the video driver must be set before SDL_Init, which picks the driver. A driver named
  // in the environment takes precedence over the offscreen one.
  if (cfg.offscreen && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // Set as soon as SDL is up, so that each later failure still ends in SDL_Quit.
  impl_->sdlUp = true;
  // SDL falls back to an invisible driver when there is no display: a window nobody
  // sees is no window.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // An invisible driver is accepted when the environment asked for exactly that one: with
  // SDL_VIDEODRIVER=dummy the run goes on, but the same driver chosen by SDL itself is an error.
  if (!cfg.offscreen && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    *error = "no display (SDL chose its " + driver + " driver)";
    return false;
  }
  if (!cfg.offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The GL attributes have to be set before the window is created, because the window's pixel
  // format is chosen from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::kContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kContextMinor);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.offscreen) flags |= SDL_WINDOW_HIDDEN;
  else flags |= SDL_WINDOW_RESIZABLE;
  if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow("Haulroad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height,
                                   flags);
  if (!impl_->window) {
    *error = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    *error = std::string("GL ES 3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  // Offscreen there is no display to wait for, so the swap interval is 0 whatever the config says.
  SDL_GL_SetSwapInterval(cfg.vsync && !cfg.offscreen ? 1 : 0);
  SDL_GL_GetDrawableSize(impl_->window, &pixW_, &pixH_);
  readRefreshHz();
  // A drawable with no size falls back to the requested one, so the first frame and its pixel
  // buffer are not empty.
  if (pixW_ <= 0 || pixH_ <= 0) { pixW_ = cfg.width; pixH_ = cfg.height; }
  std::string note;
  // Both renderers need the context made current above. A note from the UI renderer is not a
  // failure: it is printed and the window still opens.
  if (!impl_->gl.init(error) || !impl_->ui.init(error, &note)) return false;
  if (!note.empty()) std::cerr << note << "\n";
  return true;
}

// Call after open(), which sets the size handed to the UI here. A pointer system the world already
// has is reused; a new one is owned by the world, and the window keeps only a plain pointer to it
// for later frames.
void GameWindow::attach(eng::World& w, bool withAudio) {
  auto* ui = w.system<eng::UiInputSystem>();
  if (!ui) ui = &w.addSystem(std::make_unique<eng::UiInputSystem>());
  impl_->uiInput = ui;
  ui->setScreen({float(pixW_), float(pixH_)});
  eng::AudioSystem& audio = eng::audio(w);
  ui->onClick = [&audio](eng::Button&) { audio.playOneShot(content::art::uiClickClip(), 0.6f); };
  if (withAudio) {
    std::string why;
    // Sound is optional: without a device the reason is logged and printed, and attaching goes on.
    if (auto backend = openSdlAudio(audio.mixer(), &why)) audio.setBackend(std::move(backend));
    else {
      w.log().write("audio: no device (" + why + "); the game runs silent");
      std::cerr << "haulroad: no audio device (" << why << "); the game runs silent\n";
    }
  }
}

// Sizes and bindings are brought up to date before the first event is handled, so a resize or a
// changed key setting applies to this frame's input. The loop drains the whole queue even after a
// quit event, and endFrame closes the input frame either way.
bool GameWindow::pumpEvents(eng::World& w) {
  int winW = 0, winH = 0;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  SDL_GL_GetDrawableSize(impl_->window, &pixW_, &pixH_);
  // Both sizes are passed because they differ on a high-density display, where a 1280x720 window
  // can have a 2560x1440 drawable.
  impl_->input.setSizes(winW, winH, pixW_, pixH_);
  if (impl_->uiInput) impl_->uiInput->setScreen({float(pixW_), float(pixH_)});
  // Read from the preferences each frame, so a rebinding made in a menu needs no notification.
  impl_->input.setBindings(controls::readBindings(w.prefs(), &w.log()));
  impl_->input.beginFrame(w.input());
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pauseOnFocusLoss(w);
    else if (e.type == SDL_APP_WILLENTERBACKGROUND) pauseOnFocusLoss(w);
    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED) readRefreshHz();
    else impl_->input.handle(e, w.input());
  }
  impl_->input.endFrame(w.input());
  return open;
}

// Uses the pad state as pumpEvents left it, hence the call order.
void GameWindow::drive(eng::World& w) { impl_->driver.apply(w, impl_->input.gamepad()); }

// The scene is drawn first and the UI over it. The statistics are copied fresh each frame before
// the UI's draw calls and time are added, so nothing accumulates from one frame to the next.
void GameWindow::render(eng::World& w) {
  impl_->gl.renderScene(w, pixW_, pixH_);
  auto t = std::chrono::steady_clock::now();
  impl_->ui.render(w, impl_->uiInput, impl_->gl, pixW_, pixH_);
  stats_ = impl_->gl.stats();
  stats_.drawCalls += impl_->ui.drawCalls();
  stats_.submitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void GameWindow::present() { SDL_GL_SwapWindow(impl_->window); }

// The swap interval belongs to the current GL context, so open() must have succeeded first.
void GameWindow::setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void GameWindow::readRefreshHz() {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  // A negative index means SDL could not tell the display; that and a failed mode query both give
  // 0, for unknown.
  refreshHz_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

bool GameWindow::minimized() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) != 0; }

// Call after render() and before present(): a swap leaves the contents of the back buffer
// undefined. The result takes four bytes a pixel, so 1280x720 needs 3,686,400 bytes.
std::vector<uint8_t> GameWindow::readPixels(int& w, int& h) {
  w = pixW_;
  h = pixH_;
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom to top: swap them in place rather than hold a second frame.
  size_t row = size_t(w) * 4;
  // Half the rows are enough, as each swap places two. With h = 5, rows 0 and 4 and rows 1 and 3
  // change places, and the middle row stays.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(px.begin() + std::ptrdiff_t(size_t(y) * row), px.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                     px.begin() + std::ptrdiff_t(size_t(h - 1 - y) * row));
  return px;
}

namespace {

bool windowConfig(const Options& o, WindowConfig& cfg) {
  // An empty size keeps the defaults of WindowConfig.
  if (!o.size.empty() && !parseWindowSize(o.size, cfg.width, cfg.height)) {
    std::cerr << "haulroad: --size takes WIDTHxHEIGHT between 64 and 16384, e.g. 1280x720, not " << o.size << "\n";
    return false;
  }
  cfg.fullscreen = o.fullscreen;
  return true;
}

// The scenes a screenshot runs through: --scene by index or name, or several joined by
// commas (what one scene leaves behind for the next shows in the last); the gameplay
// scene when only --level is given; the start scene otherwise.
bool pickScenes(eng::World& w, const Options& o, std::vector<int>& indices) {
  // A level of 0 or less counts as not given.
  if (o.scene.empty()) { indices = {o.level > 0 ? 2 : 0}; return true; }
  std::string_view rest = o.scene;
  while (true) {
    // Without a comma, find gives npos and the piece is all that is left, which ends the loop
    // below. For "1,2" the first piece has size 1 against 3, so two characters are dropped and "2"
    // remains.
    std::string_view one = rest.substr(0, rest.find(','));
    int n = 0;
    auto r = std::from_chars(one.data(), one.data() + one.size(), n);
    const eng::SceneDef* d = nullptr;
    // Only a piece that is a number to its last character is an index: "2" is looked up by index,
    // "2b" by name.
    if (r.ec == std::errc() && r.ptr == one.data() + one.size()) d = w.scenes().find(n);
    else d = w.scenes().find(std::string(one));
    if (!d) {
      std::cerr << "haulroad: --scene names no scene: " << one << " (scenes:";
      for (auto& s : w.scenes().all()) std::cerr << " " << s.index << " \"" << s.name << "\"";
      std::cerr << ")\n";
      return false;
    }
    indices.push_back(d->index);
    if (one.size() == rest.size()) return true;
    rest.remove_prefix(one.size() + 1);
  }
}

// Opens the window, or says why not and how to play without one.
bool openOrExplain(GameWindow& win, const WindowConfig& cfg) {
  std::string error;
  if (win.open(cfg, &error)) return true;
  std::cerr << noDisplayHelp(error);
  return false;
}

}  // namespace

// Exits with 2 for bad arguments and 3 when no window can be opened. Arguments and the replay are
// checked before a window appears, and a replay run leaves before the session is created, so this
// function takes no data directory lock for it.
int runWindow(const Options& opts) {
  WindowConfig cfg;
  if (!windowConfig(opts, cfg)) return 2;
  std::optional<replay::Replay> shown;
  if (!opts.replay.empty() && !(shown = replay::openReplay(opts.replay, std::cerr))) return 2;
  GameWindow win;
  if (!openOrExplain(win, cfg)) return 3;
  if (shown) return runReplayWindow(win, opts, std::move(*shown));
  Session session(opts);
  eng::World& w = session.world();
  replay::keepBestRuns(w, session.prefsFile().parent_path());
  const int cap = fpsCapFor(opts.fpsCap, w.prefs(), std::cerr);
  win.setVsync(cap != kFpsCapOff);
  FramePacer pacer(cap, win.refreshHz());
  // Safe mode runs without an audio device.
  win.attach(w, !opts.safeMode);
  w.loadSceneNow(session.firstScene());
  // One frame: events, player controls, the world's step with the real frame time
  // (the world caps a long one), then drawing and the swap; vsync paces the loop, or
  // the pacer where the driver ignores vsync.
  auto last = std::chrono::steady_clock::now();
  std::string pacingNote;
  // Whether the pacer was probing after the previous swap. A change from true to false marks the
  // frame on which it decided; a pacer that does not probe therefore logs nothing.
  bool probed = false;
  long frames = 0;
  auto rateSince = last;
  while (!w.app().quitRequested()) {
    if (!win.pumpEvents(w)) break;
    win.drive(w);
    auto now = std::chrono::steady_clock::now();
    // Measured between the same points of two frames, so it includes the last frame's drawing,
    // swap and sleep. The clock starts after the scene has loaded, which keeps loading time out of
    // the first step.
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A full-screen ad covers the game: as on a phone, the game waits behind it.
    const ads::AdPlatform* ads = ads::AdPlatform::of(w);
    // Set anew each frame before the world advances, so the game resumes by itself once the ad is
    // gone.
    w.setSuspended(ads && ads->overlay().fullScreen.has_value());
    replay::watchOf(w).frame(dt);
    win.render(w);
    win.present();
    if (win.minimized()) SDL_Delay(50);  // vsync does not pace a hidden window
    // Passed each frame because pumpEvents reads the rate again when the window moves to another
    // display.
    pacer.setDisplayHz(win.refreshHz());
    if (auto until = pacer.afterSwap(std::chrono::steady_clock::now())) std::this_thread::sleep_until(*until);
    // Said once a probe has decided, and only when the decision changed.
    bool justDecided = probed && !pacer.probing();
    probed = pacer.probing();
    if (justDecided) {
      std::string note = std::string("frame pacing: vsync ") + (pacer.vsyncInEffect() ? "in effect" : "not in effect") +
                         (pacer.pacing() ? ", paced to " + std::to_string(int(pacer.targetHz())) + " Hz" : ", not paced");
      if (note != pacingNote) w.log().write(pacingNote = note);
    }
    // The frame rate in the log now and then, for players and benchmarks to see.
    ++frames;
    // The interval is at least 10 s but may be longer after a stall, so the measured length is
    // logged, cut to whole seconds: 12.7 s reads as 12 s.
    if (auto t = std::chrono::steady_clock::now(); t - rateSince >= std::chrono::seconds(10)) {
      w.log().write("window: " + std::to_string(frames) + " frames in the last " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t - rateSince).count()) + " s");
      frames = 0;
      rateSince = t;
    }
  }
  // A recording run takes its exit code from saveAttempt, which needs the world and so runs before
  // the session ends.
  return opts.record.empty() ? 0 : replay::saveAttempt(w, opts.record, 0);
}

// Exit codes are 2 for bad arguments or an unreadable script, 3 for no window and 1 when the
// picture cannot be written; a failing script passes on its own code.
int runScreenshot(const Options& opts) {
  WindowConfig cfg;
  if (!windowConfig(opts, cfg)) return 2;
  cfg.offscreen = true;
  GameWindow win;
  if (!openOrExplain(win, cfg)) return 3;
  Session session(opts);
  eng::World& w = session.world();
  win.attach(w, false);
  std::vector<int> scenes;
  if (!pickScenes(w, opts, scenes)) return 2;
  // By default each scene runs 60 steps, one second of game time. An explicit 0 is honoured and
  // shows the scene as loaded.
  long frames = opts.frames >= 0 ? opts.frames : 60;
  for (size_t k = 0; k < scenes.size(); ++k) {
    w.loadSceneNow(scenes[k]);
    long n = frames;
    if (k + 1 == scenes.size() && !opts.script.empty()) {
      // A script brings the last scene to the state to show (a panel open, a level driven).
      std::string error;
      auto script = scenario::loadScript(opts.script, &error);
      if (!script) {
        std::cerr << error << "\n";
        return 2;
      }
      scenario::registerExtensions();
      scenario::Runner runner(w, std::cout);
      replay::keepBestRuns(w, session.prefsFile().parent_path());  // as a headless script: watch and ghost
      // A failed expectation or script error ends the run before a picture is written.
      if (int rc = runner.run(*script); rc != 0) return rc;
      // The script has already advanced the scene, so one further step is the default here instead
      // of 60.
      n = opts.frames >= 0 ? opts.frames : 1;
    }
    // Fixed steps make the game time shown independent of how fast the machine is. Nothing is
    // drawn in this loop.
    for (long i = 0; i < n; ++i) {
      win.pumpEvents(w);
      replay::watchOf(w).frame(1.0f / 60.0f);
    }
  }
  if (opts.map) {
    showLevelMap(w, opts.level);
    // The map is put up after the scenes have run, and gets one step before the only render.
    w.step(1.0f / 60.0f);
  }
  win.render(w);
  int width = 0, height = 0;
  std::vector<uint8_t> px = win.readPixels(width, height);
  if (!writePng(opts.screenshot, width, height, px.data())) {
    std::cerr << "haulroad: could not write the screenshot to " << opts.screenshot << "\n";
    return 1;
  }
  const FrameStats& s = win.stats();
  std::cout << "screenshot " << opts.screenshot << ": " << width << "x" << height << ", scene " << w.sceneIndex()
            << " \"" << w.sceneName() << "\", " << s.drawCalls << " draw calls, " << s.triangles << " triangles\n";
  return 0;
}

}  // namespace app
