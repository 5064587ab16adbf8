// A desktop entry as any package may install it, and its Exec line split into arguments.
#include <unistd.h>

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/x11/DesktopEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // One fixed context, with a local path holding a space and a web address with a query, serves
  // both passes.
  const hv::x11::ExecContext context{
      {QUrl::fromLocalFile("/tmp/a b"), QUrl("https://example.org/?q=1")}, "icon", "Name", "/tmp/x.desktop"};
  hv::x11::parseExec(QString::fromUtf8(bytes), context);

  // Named by process id, so parallel fuzzing processes write separate files.
  static const QString path = QStringLiteral("/tmp/hv-fuzz-%1.desktop").arg(::getpid());
  QFile file(path);
  // Without a writable file, only the direct Exec pass runs.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(bytes);
  file.close();
  if (const auto entry = hv::x11::readDesktopEntry(path, "fuzz", "de_DE"))
    hv::x11::parseExec(entry->exec, context);
  return 0;
}
