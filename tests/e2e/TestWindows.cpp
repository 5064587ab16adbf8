// hv-test-windows N [title-prefix [WIDTHxHEIGHT [anonymous | class=NAME | machine=NAME]...]]: maps N
// top-level windows (320x200 unless given) of one process, each with a title, a class (instance
// "testwin-<title-prefix>" and class "TestWin" unless named), its process id, this machine's name (unless
// named), an icon of one known colour (TestWindowIcon.h) and a background colour of its own; then waits
// until it is ended. Each prefix is thus a program of its own: processes of one program file with the same
// class would be one application. "anonymous" windows carry neither process id nor machine name, and each
// has a class of its own (as Tk sets them). HV_TEST_WINDOWS_ICON (ARGB, hex) gives the icon another
// colour. The load of the window-list and capture benchmarks, lighter than N terminals.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TestWindowIcon.h"

namespace {

void setProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format,
                 std::size_t count, const void* data) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, static_cast<std::uint8_t>(format),
                      static_cast<std::uint32_t>(count), data);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return value;
}

// _NET_WM_ICON: width, height, then the pixels, for each size.
std::vector<std::uint32_t> iconWords() {
  const char* colour = std::getenv("HV_TEST_WINDOWS_ICON");
  const std::uint32_t argb =
      colour ? std::uint32_t(std::strtoul(colour, nullptr, 16)) : hv::e2e::kTestWindowIconArgb;
  std::vector<std::uint32_t> words;
  for (const int side : hv::e2e::kTestWindowIconSizes) {
    words.push_back(std::uint32_t(side));
    words.push_back(std::uint32_t(side));
    words.insert(words.end(), std::size_t(side) * side, argb);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1;
  const std::string prefix = argc > 2 ? argv[2] : "window";
  int width = 320, height = 200;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) return 2;
  bool anonymous = false;
  std::string named, machine;
  for (int i = 4; i < argc; ++i) {
    if (argv[i][0] == '\0') continue;  // an option left empty
    if (std::strcmp(argv[i], "anonymous") == 0) {
      anonymous = true;
    } else if (std::strncmp(argv[i], "class=", 6) == 0) {
      named = argv[i] + 6;
    } else if (std::strncmp(argv[i], "machine=", 8) == 0) {
      machine = argv[i] + 8;
    } else {
      return 2;
    }
  }
  // Instance and class, each ended by a zero.
  const std::string wmClass =
      named.empty() ? "testwin-" + prefix + '\0' + "TestWin" + '\0' : named + '\0' + named + '\0';
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
  const xcb_atom_t iconAtom = atom(c, "_NET_WM_ICON");
  const std::vector<std::uint32_t> icon = iconWords();
  const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
  if (machine.empty()) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    machine = host;
  }
  for (int i = 0; i < count; ++i) {
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t colour = 0x204060u + std::uint32_t(i) * 0x030507u;
    const std::uint32_t values[] = {colour & 0xFFFFFF};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, std::int16_t(20 + (i * 7) % 1000),
                      std::int16_t(20 + (i * 5) % 600), std::uint16_t(width), std::uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const std::string title = prefix + " " + std::to_string(i);
    setProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(), title.data());
    if (anonymous) {
      const std::string ownClass = "tk" + std::to_string(i) + '\0' + "Tk" + std::to_string(i);
      setProperty(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, ownClass.size() + 1, ownClass.c_str());
    } else {
      setProperty(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.data());
      setProperty(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, machine.size(), machine.data());
      setProperty(c, w, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    setProperty(c, w, iconAtom, XCB_ATOM_CARDINAL, 32, icon.size(), icon.data());
    xcb_map_window(c, w);
  }
  xcb_flush(c);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) std::free(event);
  xcb_disconnect(c);
  return 0;
}
