// platform/native: keeps the windows of the process on buffers that the CPU fills, so
// that it loads no OpenGL, EGL or Vulkan driver on any window system.
#pragma once

// Chooses, for Qt's Wayland platform, a client buffer integration of shared-memory
// buffers only, unless the user has chosen one in QT_WAYLAND_CLIENT_BUFFER_INTEGRATION.
// Call it before the application object exists. Windows look as before: Qt still draws
// their decorations. X11 needs nothing: Qt's xcb platform loads GL only for GL windows.
void KeepToRasterBuffers();
