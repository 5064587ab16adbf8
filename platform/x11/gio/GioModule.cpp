// The module's one object: GIO's application database, launching and default applications behind the
// GioApplications interface.

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <memory>

#include "platform/x11/gio/GioApplications.h"

namespace hv::x11 {
namespace {

// A deleter that releases one GObject reference, so every early return below drops what GIO handed
// over.
template <class T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref<T>>;

// For strings GIO keeps: copies the text, and a null pointer gives a null QString; the buffer
// stays GIO's.
QString text(const char* value) {
  return value ? QString::fromUtf8(value) : QString();
}

// For strings the caller must free: copies the text, then releases the buffer with g_free.
QString takeText(char* value) {
  QString result = text(value);
  g_free(value);
  return result;
}

// Takes ownership of the error and frees it. A null error still yields a message, so callers
// always have a reason to pass on.
QString takeError(GError* error) {
  if (!error) return QStringLiteral("unknown error");
  QString message = text(error->message);
  g_error_free(error);
  return message;
}

// Icon and Path are read as raw keys that return newly allocated strings, hence takeText; the
// name, command line and startup class are GIO's own and are only copied.
DesktopEntry entryOf(GDesktopAppInfo* info, const QString& path, const QString& id) {
  DesktopEntry entry;
  entry.id = id;
  entry.path = path;
  entry.name = text(g_app_info_get_name(G_APP_INFO(info)));
  entry.icon = takeText(g_desktop_app_info_get_string(info, "Icon"));
  entry.exec = text(g_app_info_get_commandline(G_APP_INFO(info)));
  entry.workingDirectory = takeText(g_desktop_app_info_get_string(info, "Path"));
  entry.startupWMClass = text(g_desktop_app_info_get_startup_wm_class(info));
  // The Exec program is looked up on PATH and resolved to its canonical path. A program that is
  // not found, or does not exist, leaves program empty.
  if (const char* program = g_app_info_get_executable(G_APP_INFO(info)))
    entry.program = QFileInfo(takeText(g_find_program_in_path(program))).canonicalFilePath();
  entry.terminal = g_desktop_app_info_get_boolean(info, "Terminal");
  entry.hidden = g_desktop_app_info_get_is_hidden(info);
  return entry;
}

// Drops only the last suffix: ".../org.foo.Bar.desktop" gives "org.foo.Bar".
QString idFromFileName(const QString& path) {
  return QFileInfo(path).completeBaseName();
}

}  // namespace

class GioModule : public QObject, public GioApplications {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID HV_GIO_APPLICATIONS_IID)
  Q_INTERFACES(hv::x11::GioApplications)

 public:
  std::optional<DesktopEntry> loadApplicationEntry(const QString& path, const QString& id) override {
    GPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()));
    // No entry for a file GIO cannot parse, or one marked Hidden.
    if (!info || g_desktop_app_info_get_is_hidden(info.get())) return std::nullopt;
    // Entries for other desktops only (OnlyShowIn, NotShowIn); NoDisplay ones are installed all the same.
    if (!g_desktop_app_info_get_show_in(info.get(), nullptr)) return std::nullopt;
    return entryOf(info.get(), path, id);
  }

  bool launchApplicationEntry(const QString& path, QString* error) override {
    GPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()));
    if (!info) {
      if (error) *error = QStringLiteral("not an installed application entry");
      return false;
    }
    GError* failure = nullptr;
    // Launched with no files and no launch context; on failure GIO fills in failure, which
    // takeError frees.
    if (g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &failure)) return true;
    const QString reason = takeError(failure);
    if (error) *error = reason;
    return false;
  }

  std::optional<DesktopEntry> defaultApplicationForFile(const QString& path) override {
    GPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
    // Called with no cancellable or error, so a file that cannot be queried just gives a null info
    // and no entry.
    GPtr<GFileInfo> fileInfo(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                               G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* type = fileInfo ? g_file_info_get_content_type(fileInfo.get()) : nullptr;
    if (!type) return std::nullopt;
    // FALSE also accepts applications that handle only local files, not URIs.
    GPtr<GAppInfo> app(g_app_info_get_default_for_type(type, FALSE));
    // Only applications backed by a desktop file can become a DesktopEntry.
    if (!app || !G_IS_DESKTOP_APP_INFO(app.get())) return std::nullopt;
    auto* desktop = G_DESKTOP_APP_INFO(app.get());
    const QString entryPath = text(g_desktop_app_info_get_filename(desktop));
    QString id = text(g_app_info_get_id(app.get()));
    // Eight is the length of ".desktop": "org.gnome.TextEditor.desktop" becomes
    // "org.gnome.TextEditor".
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    // With no id from GIO, the id falls back to the entry's file name.
    return entryOf(desktop, entryPath, id.isEmpty() ? idFromFileName(entryPath) : id);
  }

  bool openWithDefaultApplication(const QUrl& url, QString* error) override {
    GError* failure = nullptr;
    // The URL goes to GIO in its percent-encoded form; the handler is chosen by GIO's default for
    // it, with no launch context.
    const QByteArray uri = url.toEncoded();
    if (g_app_info_launch_default_for_uri(uri.constData(), nullptr, &failure)) return true;
    const QString reason = takeError(failure);
    if (error) *error = reason;
    return false;
  }
};

}  // namespace hv::x11

#include "GioModule.moc"
