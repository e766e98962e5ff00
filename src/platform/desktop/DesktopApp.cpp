#include "platform/desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/DriverLibraries.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlInput.h"
#include "platform/services/Platform.h"

using Clock = std::chrono::steady_clock;

namespace {

// State of one open window. It lives on the heap and never moves, so the raw pointer captured by
// the present hook stays valid when ownership passes to Current().
struct Session {
  DesktopOptions o;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  std::unique_ptr<DesktopRenderer> renderer;
  std::unique_ptr<SdlAudio> audio;
  SdlInput* input = nullptr;  // owned by Input
  bool paused = false;
  // The time the last frame was due, not when it was really shown; Present counts the next
  // deadline from it.
  Clock::time_point lastPresent = Clock::now();
  // RunFrames uses this to leave the time spent paused out of the first frame afterwards.
  Clock::time_point resumedAt = Clock::now();
  // This flag or shotError is set once the screenshot has succeeded or failed, and either one
  // stops Present from trying again.
  bool shotWritten = false;
  std::string shotError;

  // Also cleans up after Open fails halfway, which is why the context and window are tested first.
  // SDL_Quit must come last, after everything made through SDL is gone.
  ~Session() {
    renderer.reset();  // its GL objects go while the context is current
    audio.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Null means that no window is open. The reference lets Open store a session here and Close reset
// it.
std::unique_ptr<Session>& Current() {
  static std::unique_ptr<Session> s;
  return s;
}

// Screenshots and offscreen runs have no user to leave or come back.
bool Pausable(const Session& s) { return !s.o.offscreen && s.o.screenshot.empty(); }

// Repeated requests do nothing, so a minimize followed by a loss of focus pauses once. Sessions
// that are not pausable never get the flag, which keeps PumpEvents from blocking in unattended
// runs.
void SetPaused(Session& s, bool paused) {
  if (paused == s.paused || !Pausable(s)) return;
  s.paused = paused;
  if (!paused) s.resumedAt = Clock::now();
  // A press the user gave up by leaving the window must not stay held (or click later).
  if (paused && s.input) s.input->CancelPointers();
  World::SetApplicationPaused(paused);
}

void Handle(Session& s, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Application::Quit();
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE) Application::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(s, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(s, false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(s, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(s, false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Input sees each event, including those handled above. On a pause the held pointers have
  // already been cancelled by then.
  if (s.input) s.input->Handle(e);
}

// The screen is the drawable in pixels (twice the window size on high-DPI screens); the
// desktop has no notches, so the safe area is all of it.
void UpdateScreen(Session& s) {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(s.window, &dw, &dh);
  SDL_GetWindowSize(s.window, &ww, &wh);
  // Without a usable drawable size the window size stands in, treating one window unit as one
  // pixel.
  if (dw <= 0 || dh <= 0) {
    dw = ww;
    dh = wh;
  }
  Screen::SetResolution(dw, dh);
  Screen::ResetSafeArea();
  if (s.input) s.input->SetView(ww, wh, dw, dh);
}

// Returns tightly packed RGBA with the bottom row first, as OpenGL delivers it. The context must
// be current.
std::vector<uint8_t> ReadBackBuffer(int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Alpha left over from blending would make parts of the picture transparent, so each pixel is
  // made opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

// Quits whether or not the file could be written; the outcome is kept for ScreenshotWritten.
void TakeScreenshot(Session& s) {
  const int w = Screen::width, h = Screen::height;
  if (WritePng(s.o.screenshot, ReadBackBuffer(w, h), w, h))
    s.shotWritten = true;
  else
    s.shotError = "cannot write the screenshot " + s.o.screenshot;
  Application::Quit();
}

// A screenshot was asked for and is neither written nor given up.
bool ShotPending(const Session& s) { return !s.o.screenshot.empty() && !s.shotWritten && s.shotError.empty(); }
bool ShotTimeReached(const Session& s) { return Time::timeAsDouble + 1e-9 >= s.o.screenshotAt; }

void Present(Session& s) {
  if (ShotPending(s)) {
    if (ShotTimeReached(s)) return TakeScreenshot(s);
    // Scaled time may stand still (a paused game); give up rather than run forever.
    if (Time::unscaledTimeAsDouble > s.o.screenshotAt + 60) {
      s.shotError = "the game time never reached " + std::to_string(s.o.screenshotAt) + " s for the screenshot";
      Application::Quit();
      return;
    }
  }
  if (s.o.offscreen) return;
  SDL_GL_SwapWindow(s.window);
  if (!s.o.screenshot.empty()) return;  // as fast as it goes until the shot
  // Fixed frames shown live keep to real time; otherwise the game's frame cap, or a plain
  // 60 Hz cap where there is no vsync to wait on.
  double budget = 0;
  if (s.o.fixedFrames)
    budget = s.o.frameTime;
  else if (Application::targetFrameRate > 0)
    budget = 1.0 / Application::targetFrameRate;
  else if (!s.vsync)
    budget = 1.0 / 60.0;
  const auto now = Clock::now();
  if (budget <= 0) {
    s.lastPresent = now;
    return;
  }
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
  const auto next = s.lastPresent + step;
  if (now < next) std::this_thread::sleep_until(next);
  // After a long stall start afresh instead of rushing to catch up.
  s.lastPresent = Clock::now() > next + step ? Clock::now() : next;
}

// A portrait window that fits the screen it opens on.
void FitToDisplay(int& w, int& h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // Never enlarges, and one factor for both sides keeps the proportions. A 1080 x 1920 request on
  // a usable area of 1920 x 1040 is limited by height: 1040 * 0.92 / 1920 = 0.498 gives 538 x 956.
  const float scale = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.92f / h});
  w = std::max(1, static_cast<int>(w * scale));
  h = std::max(1, static_cast<int>(h * scale));
}

bool CreateWindowAndContext(Session& s, std::string& error) {
  // SDL reads these attributes when the window and context are created, so they have to be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);  // the renderer multisamples on its own
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.o.offscreen) flags |= SDL_WINDOW_HIDDEN;
  int w = s.o.width, h = s.o.height;
  SDL_Rect display;
  if (s.o.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
    // Already the screen's size, for window managers (or none) that ignore the request.
    w = display.w;
    h = display.h;
  } else if (!s.o.offscreen) {
    FitToDisplay(w, h);
  }
  s.window = SDL_CreateWindow(Application::productName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                              h, flags);
  if (!s.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(s.window);
    // Cleared so that the Session destructor does not destroy the window a second time.
    s.window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

// A variable that is set but empty counts as no display.
bool DesktopApp::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

bool DesktopApp::isOpen() { return Current() != nullptr; }

DesktopRenderer* DesktopApp::renderer() { return Current() ? Current()->renderer.get() : nullptr; }

DesktopResult DesktopApp::Open(const DesktopOptions& o, std::string& error) {
  if (Current()) {
    error = "the desktop window is open already";
    return DesktopResult::Failed;
  }
  if (o.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!DisplayAvailable()) {
    error = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    return DesktopResult::NoDisplay;
  }
  // Touches arrive as touches; mouse events SDL makes from them are filtered by SdlInput.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The screen saver follows the game's sleep setting (the hook below), not SDL's default.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  auto s = std::make_unique<Session>();
  s->o = o;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return o.offscreen ? DesktopResult::Failed : DesktopResult::NoDisplay;
  }
  if (!CreateWindowAndContext(*s, error)) return DesktopResult::Failed;
  KeepDriverLibrariesLoaded();
  s->vsync = !o.offscreen && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (o.offscreen) SDL_GL_SetSwapInterval(0);

  s->renderer = std::make_unique<DesktopRenderer>();
  if (!s->renderer->Init(error)) return DesktopResult::Failed;
  if (!s->renderer->fontProblem().empty())
    std::fprintf(stderr, "hangwick: %s; text is not drawn\n", s->renderer->fontProblem().c_str());
  Session* raw = s.get();
  s->renderer->present = [raw] { Present(*raw); };
  // Software GL makes every drawn frame costly; an offscreen screenshot needs only its own frame.
  s->renderer->skipDraw = [raw] { return raw->o.offscreen && ShotPending(*raw) && !ShotTimeReached(*raw); };
  if (o.sound) s->audio = SdlAudio::Open();

  auto input = std::make_unique<SdlInput>([] { PumpEvents(); });
  s->input = input.get();
  Current() = std::move(s);
  Input::SetBackend(std::move(input));
  RenderSystem::SetBackend(raw->renderer.get());
  if (raw->audio) AudioSystem::SetBackend(raw->audio.get());
  if (auto* sleep = dynamic_cast<DesktopScreenSleep*>(&Platform::ScreenSleep()))
    sleep->SetInhibitHook([](bool inhibit) { inhibit ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
  UpdateScreen(*raw);
  SDL_GL_MakeCurrent(raw->window, raw->context);
  return DesktopResult::Ok;
}

void DesktopApp::Close() {
  if (!Current()) return;
  // The hook calls into SDL, so it is removed before the session shuts SDL down.
  if (auto* sleep = dynamic_cast<DesktopScreenSleep*>(&Platform::ScreenSleep())) sleep->SetInhibitHook({});
  RenderSystem::SetBackend(nullptr);
  AudioSystem::SetBackend(nullptr);
  Input::SetBackend(nullptr);
  // Input owned the object behind this pointer, so the pointer is dropped together with the
  // backend.
  Current()->input = nullptr;
  Current().reset();
}

void DesktopApp::SetInputScript(std::unique_ptr<InputBackend> script) {
  // With no open session the script is simply discarded.
  if (Current() && Current()->input) Current()->input->SetScript(std::move(script));
}

void DesktopApp::PumpEvents() {
  Session* s = Current().get();
  if (!s) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(*s, e);
  // A pause holds the caller here, and with it the whole frame loop, until an event resumes or
  // quits. The 250 ms timeout lets the loop notice a quit requested without an event.
  while (s->paused && !Application::quitRequested) {
    if (SDL_WaitEventTimeout(&e, 250)) Handle(*s, e);
  }
  // Runs after the events, so a resize among them takes effect before the caller goes on.
  UpdateScreen(*s);
}

int64_t DesktopApp::RunFrames(const RunOptions& run) {
  Session* s = Current().get();
  // Without a window the plain runner does the work.
  if (!s) return Runner::RunFrames(run, nullptr);
  int64_t frames = 0;
  auto last = Clock::now();
  while (!Application::quitRequested) {
    // Negative limits mean no limit. With both given, whichever is reached first ends the run.
    if (run.frames >= 0 && frames >= run.frames) break;
    if (run.seconds >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= run.seconds) break;
    double dt = run.frameTime;
    if (!s->o.fixedFrames) {
      // If the last frame began at 10.0 s, a pause ran from 10.2 to 15.0 and it is now 15.01, the
      // step is 0.01 s instead of 5.01.
      const auto now = Clock::now();
      // Time spent paused (waiting in PumpEvents) is not game time.
      dt = std::chrono::duration<double>(now - std::max(last, s->resumedAt)).count();
      last = now;
    }
    World::Frame(dt);
    ++frames;
  }
  return frames;
}

// With no open session both sizes are 0 and the result is empty.
std::vector<uint8_t> DesktopApp::ReadFrame(int& width, int& height) {
  width = height = 0;
  if (!Current()) return {};
  width = Screen::width;
  height = Screen::height;
  return ReadBackBuffer(width, height);
}

// True also when no screenshot was asked for or no session is open, so it has to be called before
// Close to learn of a failure. `error` is written only when the result is false.
bool DesktopApp::ScreenshotWritten(std::string& error) {
  const Session* s = Current().get();
  if (!s || s->o.screenshot.empty()) return true;
  if (s->shotWritten) return true;
  error = !s->shotError.empty() ? s->shotError
                                : "the run ended before the game time reached " + std::to_string(s->o.screenshotAt) +
                                      " s; no screenshot written";
  return false;
}
