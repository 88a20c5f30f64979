#include "FuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

void FuzzFailure(const char* file, int line, const char* condition, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, condition,
        detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void InitFuzzedQt(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Kept until the process ends: destroying it after libFuzzer's exit crashes in Qt.
    static QGuiApplication* app = nullptr;
    if (!app)
        app = new QGuiApplication(*argc, *argv);
}

FuzzMessages::FuzzMessages()
    : previous(SetMessageSink([this](MessageKind kind, const QString& text) {
        Messages.append({ kind, text });
    }))
{
}

FuzzMessages::~FuzzMessages()
{
    SetMessageSink(previous);
}

int FuzzMessages::Errors() const
{
    int n = 0;
    for (const auto& m : Messages)
        n += m.first == MessageKind::Error;
    return n;
}

QString FuzzFiles::Path(const QString& name) const
{
    return dir.filePath(name);
}

QString FuzzFiles::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = Path(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzFailure(__FILE__, __LINE__, "write", QStringLiteral("cannot write the fuzz file %1").arg(path));
    return path;
}

QByteArray FuzzFiles::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
