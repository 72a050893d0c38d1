/*
 * Sets up a windowless GL context over EGL and points a GlRenderer at a framebuffer object of
 * fixed size. The constructor goes step by step from display to context to framebuffer to
 * renderer, and throws at the first step that fails; the Context struct then undoes whatever was
 * reached. Drawing, reading back and changing the overlay first make this context current, because
 * GL calls act on whichever context the thread has current.
 */
#include "platform/render/offscreen/OffscreenRenderer.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/render/RenderError.h"
#include "platform/render/gl/GlReadback.h"
#include "platform/render/gl/GlRenderer.h"

namespace crumple::platform {

namespace {

// Reading the EGL error also resets it, so this must run before any further EGL call. The code
// comes out as four hex digits, such as 0x3001 for EGL_NOT_INITIALIZED.
std::string EglError(const char* what) {
    return std::string("offscreen rendering is not available: ") + what + " (EGL error 0x" + [] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(eglGetError()));
        return std::string(hex);
    }() + ")";
}

}  // namespace

/// The EGL display and context, the framebuffer object and the GL renderer drawing into it;
/// torn down in the reverse order, with the context current.
struct OffscreenRenderer::Context {
    // The "no" values record how far construction got, and the destructor goes by them.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::unique_ptr<gl::GlRenderer> renderer;

    ~Context() {
        // Also runs when the constructor throws halfway, since the unique_ptr holding this struct
        // is complete by then. Names that are still 0 are ignored by the glDelete calls.
        if (context != EGL_NO_CONTEXT) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
            // Reset by hand: left to member destruction, the renderer would go after this body,
            // when its context no longer exists.
            renderer.reset();
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(1, &color);
            glDeleteRenderbuffers(1, &depth);
            // A context that is still current is only marked for deletion, so it is released
            // first.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        if (display != EGL_NO_DISPLAY)
            eglTerminate(display);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height, Api api)
    : context_(std::make_unique<Context>()) {
    // Sides from 1 to 16384 pass; this comes before any EGL call, so a bad size leaves nothing to
    // undo.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw RenderError("a picture of " + std::to_string(width) + "×" + std::to_string(height) +
                          " pixels cannot be rendered");
    Context& c = *context_;
    // Asked with EGL_NO_DISPLAY, this lists what EGL itself offers, which can be known before
    // there is a display.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        throw RenderError(
            "offscreen rendering is not available: EGL has no surfaceless platform (install "
            "Mesa's EGL, libegl-mesa0)");
    c.display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, nullptr, nullptr)) {
        // Cleared so that the destructor does not terminate a display that was never initialized.
        c.display = EGL_NO_DISPLAY;
        throw RenderError(EglError("the surfaceless EGL display does not start"));
    }
    bool es = api == Api::OpenGlEs;
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // before it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        throw RenderError(
            EglError(es ? "EGL offers no OpenGL ES" : "EGL offers no desktop OpenGL"));
    // No window will ever be made: any surface type will do (the default asks for windows).
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed and still find no configuration, hence the test of the count as well.
    if (!eglChooseConfig(c.display, configAttributes, &config, 1, &configs) || configs < 1) {
        // With no surface to match, a context can do without a configuration where the display has
        // this extension.
        if (!epoxy_has_egl_extension(c.display, "EGL_KHR_no_config_context"))
            throw RenderError(EglError("EGL has no OpenGL configuration"));
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                   EGL_NONE};
    const EGLint* contextAttributes = es ? esAttributes : desktopAttributes;
    c.context = eglCreateContext(c.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (c.context == EGL_NO_CONTEXT)
        throw RenderError(EglError(es ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context"));
    // No surface is bound for drawing or reading, so there is no default framebuffer to draw to
    // and the one made below takes its place.
    if (!eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context))
        throw RenderError(EglError("the OpenGL context cannot be made current"));

    // The size is set once here; the attachments, the renderer and the readback all use the same
    // numbers.
    c.width = width;
    c.height = height;
    glGenRenderbuffers(1, &c.color);
    glBindRenderbuffer(GL_RENDERBUFFER, c.color);
    // Four bytes a pixel: 1280 by 720 takes 3,686,400 bytes for colour.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &c.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, c.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &c.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("offscreen rendering is not available: the framebuffer is incomplete");
    // Comes last because it needs the context current. The shader dialect has to match the kind of
    // context made above.
    c.renderer = std::make_unique<gl::GlRenderer>(
        es ? gl::GlslDialect::Es300 : gl::GlslDialect::Core330, width, height);
}

// Defined here, where Context is a complete type, as unique_ptr needs to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

int OffscreenRenderer::Width() const {
    return context_->width;
}

int OffscreenRenderer::Height() const {
    return context_->height;
}

// Binds both the context and the framebuffer every time, so a second renderer on the same thread,
// or a binding left by other GL code, does not send the frame elsewhere.
void OffscreenRenderer::Draw(const DrawList& list) {
    Context& c = *context_;
    eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    c.renderer->Draw(list);
}

std::size_t OffscreenRenderer::MeshBytesUploaded() const {
    return context_->renderer->MeshBytesUploaded();
}

void OffscreenRenderer::SetOverlay(std::unique_ptr<ScreenOverlay> overlay) {
    Context& c = *context_;
    // The overlay it replaces lets go of its GL objects in this context.
    eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context);
    c.renderer->SetOverlay(std::move(overlay));
}

bool OffscreenRenderer::DrawsShadowMaps() const {
    return context_->renderer->DrawsShadowMaps();
}

bool OffscreenRenderer::DrawsInSoftware() const {
    return context_->renderer->DrawsInSoftware();
}

void OffscreenRenderer::SetShadowMaps(bool on) {
    context_->renderer->SetShadowMaps(on);
}

// glFinish returns only once the commands given to the current context are done, so this context
// must be the current one.
void OffscreenRenderer::Finish() const {
    eglMakeCurrent(context_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_->context);
    glFinish();
}

Texture OffscreenRenderer::ReadPixels() const {
    const Context& c = *context_;
    eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    return gl::ReadFramebuffer(c.width, c.height, "offscreen frame");
}

std::string OffscreenRenderer::Device() const {
    const Context& c = *context_;
    eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context);
    // GL returns null when it cannot answer; otherwise its text is copied into the returned
    // string.
    const auto* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace crumple::platform
