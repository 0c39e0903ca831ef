// platform/native: keeps the windows of the process on buffers that the CPU fills, so
// that it loads no OpenGL, EGL or Vulkan driver on any window system.
#pragma once

// Chooses no GL integration for Qt's X11 platform (nor for GTK's, which Qt's GTK theme
// brings), and for its Wayland platform a client buffer integration of shared-memory
// buffers only, unless the user has chosen otherwise in QT_XCB_GL_INTEGRATION, GDK_GL or
// QT_WAYLAND_CLIENT_BUFFER_INTEGRATION. Call it before the
// application object exists. Windows look as before: Qt still draws their decorations on
// Wayland, and a platform theme that tests for GL (Plasma's) finds none and keeps its look.
void KeepToRasterBuffers();
