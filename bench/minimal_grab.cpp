// The yardstick for a quick start: a minimal Qt Widgets program that grabs Super+Tab on the root window
// and then waits in its event loop. bench_program starts it beside halverdine and times both.
#include <QtGui/qguiapplication_platform.h>
#include <QApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return 1;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  xcb_keycode_t* tab = xcb_key_symbols_get_keycode(symbols, 0xff09);
  if (!tab) return 1;
  xcb_grab_key(c, 1, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, XCB_MOD_MASK_4, tab[0],
               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_flush(c);
  std::free(tab);
  xcb_key_symbols_free(symbols);
  return application.exec();
}
