#include "platform/desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/Screenshot.h"

bool DesktopApp::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

namespace {

struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlSession() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Minimised, hidden or sent to the background pauses; coming back resumes.
void HandleWindowEvent(const SDL_Event& e, bool& paused) {
  auto set = [&](bool p) {
    if (p == paused) return;
    paused = p;
    World::SetApplicationPaused(p);
  };
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) set(true);
  if (e.type == SDL_APP_DIDENTERFOREGROUND) set(false);
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      set(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      set(false);
      break;
    default:
      break;
  }
}

}  // namespace

DesktopResult DesktopApp::Run(const RunOptions& run, const DesktopOptions& o, std::string& error) {
  if (o.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else if (!DisplayAvailable()) {
    error = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    return DesktopResult::NoDisplay;
  }
  SdlSession sdl;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return o.offscreen ? DesktopResult::Failed : DesktopResult::NoDisplay;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
  sdl.window = SDL_CreateWindow(Application::productName.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!sdl.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return DesktopResult::Failed;
  }
  sdl.context = SDL_GL_CreateContext(sdl.window);
  if (!sdl.context) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return DesktopResult::Failed;
  }
  const bool vsync = !o.offscreen && SDL_GL_SetSwapInterval(1) == 0;

  DesktopRenderer renderer;
  if (!renderer.Init(error)) return DesktopResult::Failed;
  renderer.debugPhysics = o.debugPhysics;

  // Screenshots are of a fixed game time, so they advance by fixed frames like headless runs.
  const bool fixedFrames = o.offscreen || !o.screenshot.empty();
  Runner::Start(run);
  bool paused = false;
  int64_t frames = 0;
  auto last = std::chrono::steady_clock::now();
  while (!Application::quitRequested) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) Application::Quit();
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) Application::Quit();
      HandleWindowEvent(e, paused);
      renderer.HandleEvent(&e);
    }
    if (run.frames >= 0 && frames >= run.frames) break;
    if (run.seconds >= 0 && Time::unscaledTimeAsDouble + 1e-9 >= run.seconds) break;

    auto now = std::chrono::steady_clock::now();
    double dt = fixedFrames ? run.frameTime : std::chrono::duration<double>(now - last).count();
    last = now;
    World::Frame(dt);
    ++frames;

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl.window, &w, &h);
    renderer.Render(w, h);
    if (!o.screenshot.empty() && Time::timeAsDouble + 1e-9 >= o.screenshotAt) {
      std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      if (!WritePng(o.screenshot, pixels, w, h)) {
        error = "cannot write the screenshot " + o.screenshot;
        Runner::Stop();
        return DesktopResult::Failed;
      }
      break;
    }
    SDL_GL_SwapWindow(sdl.window);
    // Without vsync, cap at the game's frame rate.
    if (!fixedFrames && !vsync && Application::targetFrameRate > 0) {
      auto budget = std::chrono::duration<double>(1.0 / Application::targetFrameRate);
      auto spent = std::chrono::steady_clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  Runner::Stop();
  return DesktopResult::Ok;
}
