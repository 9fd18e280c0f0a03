// hm-wayland-drop FILE...: drops files on a Wayland window as a file
// manager would. It shows a small window titled "hm-wayland-drop"; a press
// of the left button in it starts a drag that offers the files as
// text/uri-list. The test then moves the pointer onto the target and lets
// go. Exit status 0 once the target has read the list of a drop, 1 when the
// drag was cancelled or nothing happened within 60 seconds, 2 on a wrong
// command line or no compositor.
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <string>
#include <vector>

#include "tests/e2e/xdnd/uri_list.h"
#include "xdg-shell-client-protocol.h"

namespace {

const char kUriListType[] = "text/uri-list";
const int kSide = 96;  // the window's width and height in pixels
const int kTimeoutMs = 60000;

struct DropSource {
    wl_display* display;
    wl_compositor* compositor;
    wl_shm* shm;
    wl_seat* seat;
    wl_data_device_manager* manager;
    xdg_wm_base* wmBase;
    wl_surface* surface;
    xdg_surface* xdgSurface;
    xdg_toplevel* toplevel;
    wl_buffer* buffer;
    wl_pointer* pointer;
    wl_data_device* device;
    wl_data_source* source;
    std::string uriList;
    bool dropped;  // the button was let go over a target that took the type
    bool sent;     // the target has read the list
    int outcome;   // -1 while the drag is open, then the exit status
};

DropSource g_drop = {};

// A plain grey picture for the window, in shared memory.
wl_buffer* MakeBuffer(void)
{
    int stride = kSide * 4;
    int size = stride * kSide;
    FILE* file = tmpfile();
    if (file == NULL || ftruncate(fileno(file), size) != 0) {
        return NULL;
    }
    void* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(file), 0);
    if (pixels == MAP_FAILED) {
        fclose(file);
        return NULL;
    }
    memset(pixels, 0x60, size);
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(g_drop.shm, fileno(file), size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kSide, kSide, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    fclose(file);
    return buffer;
}

// --- The drag's data source ----------------------------------------------

void SourceTarget(void*, wl_data_source*, const char*) {}

void SourceSend(void*, wl_data_source*, const char* mimeType, int32_t fd)
{
    if (strcmp(mimeType, kUriListType) == 0) {
        const char* data = g_drop.uriList.data();
        size_t left = g_drop.uriList.size();
        while (left > 0) {
            ssize_t wrote = write(fd, data, left);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                break;
            }
            data += wrote;
            left -= (size_t)wrote;
        }
        g_drop.sent = left == 0;
    }
    close(fd);
    if (g_drop.dropped && g_drop.sent) {
        g_drop.outcome = 0;
    }
}

// A target may read the list and never say that it has finished (SDL 2.26
// does not): a drop whose list was read counts as taken.
void SourceCancelled(void*, wl_data_source*)
{
    if (g_drop.dropped && g_drop.sent) {
        g_drop.outcome = 0;
        return;
    }
    fprintf(stderr, "hm-wayland-drop: the drag was cancelled\n");
    g_drop.outcome = 1;
}

void SourceDropPerformed(void*, wl_data_source*)
{
    g_drop.dropped = true;
    if (g_drop.sent) {
        g_drop.outcome = 0;
    }
}

void SourceFinished(void*, wl_data_source*)
{
    g_drop.outcome = 0;
}

void SourceAction(void*, wl_data_source*, uint32_t) {}

const wl_data_source_listener kSourceListener = {
    SourceTarget, SourceSend, SourceCancelled, SourceDropPerformed, SourceFinished, SourceAction,
};

// --- The pointer: a press in the window starts the drag ------------------

void PointerEnter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}

void PointerButton(void*, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state)
{
    const uint32_t kLeftButton = 0x110;  // BTN_LEFT
    if (button != kLeftButton || state != WL_POINTER_BUTTON_STATE_PRESSED ||
        g_drop.source != NULL) {
        return;
    }
    g_drop.source = wl_data_device_manager_create_data_source(g_drop.manager);
    wl_data_source_add_listener(g_drop.source, &kSourceListener, NULL);
    wl_data_source_offer(g_drop.source, kUriListType);
    wl_data_source_set_actions(g_drop.source, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
    wl_data_device_start_drag(g_drop.device, g_drop.source, g_drop.surface, NULL, serial);
}

void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

// The seat is bound at version 1, which sends none of the later events.
const wl_pointer_listener kPointerListener = {
    PointerEnter, PointerLeave, PointerMotion, PointerButton, PointerAxis, NULL, NULL, NULL, NULL,
    NULL,
};

void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities)
{
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && g_drop.pointer == NULL) {
        g_drop.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(g_drop.pointer, &kPointerListener, NULL);
    }
}

void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

// --- The window ----------------------------------------------------------

void WmBasePing(void*, xdg_wm_base* wmBase, uint32_t serial)
{
    xdg_wm_base_pong(wmBase, serial);
}

const xdg_wm_base_listener kWmBaseListener = {WmBasePing};

void SurfaceConfigure(void*, xdg_surface* xdgSurface, uint32_t serial)
{
    xdg_surface_ack_configure(xdgSurface, serial);
    wl_surface_attach(g_drop.surface, g_drop.buffer, 0, 0);
    wl_surface_damage(g_drop.surface, 0, 0, kSide, kSide);
    wl_surface_commit(g_drop.surface);
}

const xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

void ToplevelClose(void*, xdg_toplevel*)
{
    g_drop.outcome = 1;
}

// The window manager base is bound at version 1: no bounds or capabilities.
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, NULL, NULL};

void RegistryGlobal(void*, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t version)
{
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        g_drop.compositor =
            (wl_compositor*)wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        g_drop.shm = (wl_shm*)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && g_drop.seat == NULL) {
        g_drop.seat = (wl_seat*)wl_registry_bind(registry, name, &wl_seat_interface, 1);
        wl_seat_add_listener(g_drop.seat, &kSeatListener, NULL);
    } else if (strcmp(interface, wl_data_device_manager_interface.name) == 0 && version >= 3) {
        g_drop.manager = (wl_data_device_manager*)wl_registry_bind(
            registry, name, &wl_data_device_manager_interface, 3);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        g_drop.wmBase = (xdg_wm_base*)wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(g_drop.wmBase, &kWmBaseListener, NULL);
    }
}

void RegistryGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryGlobalRemove};

bool ShowWindow(void)
{
    g_drop.buffer = MakeBuffer();
    if (g_drop.buffer == NULL) {
        return false;
    }
    g_drop.device = wl_data_device_manager_get_data_device(g_drop.manager, g_drop.seat);
    g_drop.surface = wl_compositor_create_surface(g_drop.compositor);
    g_drop.xdgSurface = xdg_wm_base_get_xdg_surface(g_drop.wmBase, g_drop.surface);
    xdg_surface_add_listener(g_drop.xdgSurface, &kSurfaceListener, NULL);
    g_drop.toplevel = xdg_surface_get_toplevel(g_drop.xdgSurface);
    xdg_toplevel_add_listener(g_drop.toplevel, &kToplevelListener, NULL);
    xdg_toplevel_set_title(g_drop.toplevel, "hm-wayland-drop");
    xdg_toplevel_set_app_id(g_drop.toplevel, "hm-wayland-drop");
    wl_surface_commit(g_drop.surface);
    return true;
}

// Dispatches events until the drag has ended or the time is up.
int RunUntilDropped(void)
{
    int waited = 0;
    while (g_drop.outcome < 0 && waited < kTimeoutMs) {
        while (wl_display_prepare_read(g_drop.display) != 0) {
            wl_display_dispatch_pending(g_drop.display);
        }
        wl_display_flush(g_drop.display);
        pollfd p = {wl_display_get_fd(g_drop.display), POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            wl_display_read_events(g_drop.display);
        } else {
            wl_display_cancel_read(g_drop.display);
            waited += 100;
        }
        if (wl_display_dispatch_pending(g_drop.display) < 0) {
            fprintf(stderr, "hm-wayland-drop: the compositor went away\n");
            return 1;
        }
    }
    if (g_drop.outcome < 0) {
        fprintf(stderr, "hm-wayland-drop: no drop within %d seconds\n", kTimeoutMs / 1000);
        return 1;
    }
    return g_drop.outcome;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: hm-wayland-drop FILE...\n");
        return 2;
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == NULL) {
        return 2;
    }
    g_drop.uriList = FileUriList(std::vector<std::string>(argv + 1, argv + argc), cwd);
    g_drop.outcome = -1;

    g_drop.display = wl_display_connect(NULL);
    if (g_drop.display == NULL) {
        fprintf(stderr, "hm-wayland-drop: no Wayland compositor to connect to\n");
        return 2;
    }
    wl_registry* registry = wl_display_get_registry(g_drop.display);
    wl_registry_add_listener(registry, &kRegistryListener, NULL);
    wl_display_roundtrip(g_drop.display);
    if (g_drop.compositor == NULL || g_drop.shm == NULL || g_drop.seat == NULL ||
        g_drop.manager == NULL || g_drop.wmBase == NULL) {
        fprintf(stderr, "hm-wayland-drop: the compositor offers no windows, seat or drags\n");
        return 2;
    }
    wl_display_roundtrip(g_drop.display);
    if (!ShowWindow()) {
        fprintf(stderr, "hm-wayland-drop: no shared memory for the window\n");
        return 2;
    }
    int status = RunUntilDropped();
    wl_display_disconnect(g_drop.display);
    return status;
}
