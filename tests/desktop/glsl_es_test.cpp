// The renderer's shaders stay inside what GLSL ES 3.00 accepts: each compiles on a GLES 3.0
// context with only its version line changed.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/DriverLibraries.h"
#include "platform/desktop/GlShaderSources.h"

namespace {

// Swaps the version line of each shader source and hands the result to the driver's own compiler,
// whose log becomes the failure message. Without video or a GLES 3.0 context the test is skipped.
TEST(GlslEsTest, EveryShaderCompilesAsGlslEs300) {
  // SDL picks its video driver inside SDL_Init, so the hint has to be set before it. The offscreen
  // driver needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  // These attributes apply to windows and contexts created afterwards, so they come before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    GTEST_SKIP() << "no GLES 3.0 context: " << SDL_GetError();
  }
  KeepDriverLibrariesLoaded();  // as the game does, so leak checkers see the driver's memory
  struct Case {
    const char* name;
    GLenum type;
    const char* source;
  };
  const Case cases[] = {{"mesh vertex", GL_VERTEX_SHADER, gl_shaders::kMeshVertex},
                        {"mesh fragment", GL_FRAGMENT_SHADER, gl_shaders::kMeshFragment},
                        {"batch vertex", GL_VERTEX_SHADER, gl_shaders::kBatchVertex},
                        {"batch fragment", GL_FRAGMENT_SHADER, gl_shaders::kBatchFragment}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string src = c.source;
    const std::string desktop = "#version 330 core";
    // The replacement below cuts a fixed number of characters from the start, so the source must
    // begin with exactly this text.
    ASSERT_EQ(src.rfind(desktop, 0), 0u);
    src.replace(0, desktop.size(), "#version 300 es");
    GLuint s = glCreateShader(c.type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // The zeroed buffer and the size reduced by one keep the log terminated, even if nothing is
    // written to it.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    EXPECT_TRUE(ok) << log;
    glDeleteShader(s);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
