/*
 * Opens an SDL window with a GL context and draws frames into its back buffer through a
 * GlRenderer. A frame goes through Poll, which takes in events and the current size, then Draw,
 * then Present, which shows it. The Handles struct owns the SDL objects and the renderer and
 * releases them in reverse order, also when the constructor throws partway. Sizes are kept in
 * pixels, which can differ from the units SDL uses for the window itself.
 */
#include "platform/render/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/render/RenderError.h"
#include "platform/render/gl/GlReadback.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/window/WindowSize.h"

namespace crumple::platform {

namespace {

// SDL keeps only its latest message, so call this straight after the call that failed.
std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// Asks about display 0, and gives nothing when SDL cannot tell its mode.
std::optional<PixelSize> DesktopSize() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return std::nullopt;
    return PixelSize{mode.w, mode.h};
}

}  // namespace

struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set only after the video subsystem has started, so that each quit matches a start: SDL
    // counts them.
    bool videoStarted = false;
    std::unique_ptr<gl::GlRenderer> renderer;
    int width = 0, height = 0;

    ~Handles() {
        if (context) {
            // The renderer's GL objects belong to this context, so it is made current and the
            // renderer goes before the context does.
            SDL_GL_MakeCurrent(window, context);
            renderer.reset();
            SDL_GL_DeleteContext(context);
        }
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// A context of the given kind, or null.
    SDL_GLContext TryContext(int profile, int major, int minor) {
        // SDL reads these attributes when it creates a context, so a second try with other values
        // simply replaces the first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        return SDL_GL_CreateContext(window);
    }
};

SdlWindow::SdlWindow(const WindowSettings& settings) : handles_(std::make_unique<Handles>()) {
    Handles& h = *handles_;
    // Only the display servers the environment names: probing others prints their own
    // complaints and falls back to drivers that show nothing.
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        // With both variables set this gives "wayland,x11", which SDL tries in that order. An
        // empty variable counts as unset, and with neither there is no hint and SDL chooses.
        std::string drivers;
        if (const char* wayland = SDL_getenv("WAYLAND_DISPLAY"); wayland && *wayland)
            drivers = "wayland";
        if (const char* x11 = SDL_getenv("DISPLAY"); x11 && *x11)
            drivers += drivers.empty() ? "x11" : ",x11";
        if (!drivers.empty())
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw RenderError(SdlError("no display answers"));
    // Set before the driver test below, which may throw, so that the subsystem is still shut down.
    h.videoStarted = true;
    // Without a reachable display SDL falls back to drivers that show nothing and never send an
    // event; unless asked for by name (SDL_VIDEODRIVER) they mean there is no display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // For example, the "dummy" driver passes when SDL_VIDEODRIVER is "dummy" and throws when it is
    // unset.
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !(asked && driver == asked))
        throw RenderError("SDL found no display, only its '" + driver + "' driver");
    // These shape the window's pixel format, so they must be set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // This kind of fullscreen covers the desktop at its present resolution and does not switch the
    // display's mode.
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    PixelSize size =
        WindowSizeFor(settings.fullscreen, {settings.width, settings.height}, DesktopSize());
    h.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!h.window)
        throw RenderError(SdlError("the window cannot be opened"));
    gl::GlslDialect dialect = gl::GlslDialect::Core330;
    // The dialect follows whichever context is obtained, since the renderer's shaders must be
    // written for it.
    h.context = h.TryContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (!h.context) {
        // Phones and some small boards offer only OpenGL ES; the shaders speak both.
        h.context = h.TryContext(SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
        dialect = gl::GlslDialect::Es300;
    }
    if (!h.context)
        throw RenderError(SdlError("neither OpenGL 3.3 nor OpenGL ES 3.0 is available"));
    SDL_GL_MakeCurrent(h.window, h.context);
    // Adaptive sync first, where the driver has it; plain sync otherwise.
    if (settings.vsync) {
        // An interval of -1 asks for adaptive sync, and a result other than 0 means it was
        // refused.
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // The drawable size is in pixels: on a display at scale 2, a window of 1280 by 720 units has
    // 2560 by 1440 of them.
    SDL_GL_GetDrawableSize(h.window, &h.width, &h.height);
    h.renderer = std::make_unique<gl::GlRenderer>(dialect, h.width, h.height);
}

SdlWindow::~SdlWindow() = default;

// Call once a frame before drawing. The input backend gets the sizes before the events, so that it
// can place the mouse positions they carry.
WindowEvents SdlWindow::Poll(SdlInputBackend& input) {
    Handles& h = *handles_;
    WindowEvents events;
    int unitsWide = 0, unitsHigh = 0;
    SDL_GetWindowSize(h.window, &unitsWide, &unitsHigh);
    SDL_GL_GetDrawableSize(h.window, &h.width, &h.height);
    // Mouse positions come in window units, which differ from pixels on high-density screens.
    input.SetWindowSize({static_cast<float>(unitsWide), static_cast<float>(unitsHigh)},
                        {static_cast<float>(h.width), static_cast<float>(h.height)});
    SDL_Event e;
    // Empties the queue. A quit request is reported to the caller and goes no further; everything
    // else is passed to the input backend.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            events.quit = true;
        else
            input.HandleEvent(e);
    }
    // Read again because polling lets SDL process a resize, and the renderer must match the window
    // as it is now.
    SDL_GL_GetDrawableSize(h.window, &h.width, &h.height);
    h.renderer->Resize(h.width, h.height);
    return events;
}

void SdlWindow::SetMode(bool fullscreen, int width, int height) {
    SDL_Window* window = handles_->window;
    PixelSize size = WindowSizeFor(fullscreen, {width, height}, DesktopSize());
    if (fullscreen) {
        // Sized and placed first, for the same reason it opens at the desktop's size: a display
        // without a window manager leaves the window where it was.
        SDL_SetWindowSize(window, size.width, size.height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // The order is the reverse of the branch above: fullscreen is left first, so that the size
        // and position apply to an ordinary window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, size.width, size.height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// After the swap the back buffer's contents are undefined, so a frame has to be read with
// ReadPixels after Draw and before this.
void SdlWindow::Present() {
    SDL_GL_SwapWindow(handles_->window);
}

Texture SdlWindow::ReadPixels() const {
    const Handles& h = *handles_;
    SDL_GL_MakeCurrent(h.window, h.context);
    // Framebuffer 0 is the window's own, and its back buffer holds the frame that has been drawn
    // but not yet shown.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return gl::ReadFramebuffer(h.width, h.height, "window frame");
}

// Pixels as last measured by the constructor or Poll; a change made by SetMode shows up at the
// next Poll.
int SdlWindow::Width() const {
    return handles_->width;
}

int SdlWindow::Height() const {
    return handles_->height;
}

void SdlWindow::Draw(const DrawList& list) {
    Handles& h = *handles_;
    SDL_GL_MakeCurrent(h.window, h.context);
    // Bound each time, since other GL code may have left another framebuffer in place.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    h.renderer->Draw(list);
}

void SdlWindow::SetOverlay(std::unique_ptr<ScreenOverlay> overlay) {
    Handles& h = *handles_;
    // An overlay can hold GL objects, so the one being replaced must be let go with this context
    // current.
    SDL_GL_MakeCurrent(h.window, h.context);
    h.renderer->SetOverlay(std::move(overlay));
}

bool SdlWindow::DrawsShadowMaps() const {
    return handles_->renderer->DrawsShadowMaps();
}

bool SdlWindow::DrawsInSoftware() const {
    return handles_->renderer->DrawsInSoftware();
}

void SdlWindow::SetShadowMaps(bool on) {
    handles_->renderer->SetShadowMaps(on);
}

std::size_t SdlWindow::MeshBytesUploaded() const {
    return handles_->renderer->MeshBytesUploaded();
}

}  // namespace crumple::platform
