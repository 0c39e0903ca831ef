// End-to-end harness: the parts of a GPU stack mapped into a running process. The game
// draws with the CPU and must map none of them on any window system.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/testkit/Process.h"

namespace e2e {

// The files mapped into `pid` (MappedFiles) that belong to an OpenGL, EGL or Vulkan
// driver: the vendors' EGL and GLX libraries, Mesa's DRI drivers, its gallium driver and
// what they load (gbm, glapi, LLVM, libdrm's per-GPU parts), Mesa's shader cache, Vulkan,
// Wayland's EGL window library, and Qt's GL integration plugins. The vendor-neutral dispatchers
// that Qt's GUI library links (libEGL.so.1, libGLX.so.0, libOpenGL.so.0, libGLdispatch.so.0) are
// not among them: they load nothing until a program asks them for a display.
inline std::vector<std::string> GpuStackObjects(int pid) {
    static constexpr std::array<std::string_view, 16> kParts = {
        "/dri/",          "_dri.so",
        "libEGL_",        "libGLX_",
        "libgallium",     "mesa_shader_cache",
        "libgbm.",        "libglapi.",
        "libLLVM",        "libdrm_",
        "libvulkan",      "libnvidia-",
        "libwayland-egl", "xcbglintegrations/",
        "libQt6OpenGL",   "wayland-graphics-integration-client/"};
    std::vector<std::string> found;
    for (const std::string& path : MappedFiles(pid)) {
        for (std::string_view part : kParts) {
            if (path.find(part) != std::string::npos) {
                found.push_back(path);
                break;
            }
        }
    }
    return found;
}

// The same list as one line, for a test's message.
inline std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace e2e
