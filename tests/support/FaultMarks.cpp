#include "FaultMarks.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace rs::test {

namespace {

// Marks may come from several threads; the lock keeps their numbers in the order they are said.
std::mutex markLock;
int holdAt = -1;
int marks = 0;

// Called with markLock held.
void markLocked(const char* step, const QByteArray& name)
{
    const int n = marks++;
    say("mark " + QByteArray::number(n) + ' ' + step + ' ' + name + '\n');
    if (n != holdAt)
        return;
    // Held here for the kill. The campaign never writes to stdin: its end means the campaign is
    // gone, and then there is nobody left to kill us.
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
    }
    std::_Exit(4);
}

QByteArray nameOf(const char* file)
{
    return file ? QFileInfo(QString::fromUtf8(file)).fileName().toUtf8() : QByteArray("-");
}

} // namespace

void takeMarkHold(QStringList& args)
{
    if (args.size() >= 3 && args[1] == QLatin1String("--hold")) {
        holdAt = args[2].toInt();
        args.remove(1, 2);
    }
}

void say(const QByteArray& line)
{
    // Unbuffered: whatever was said before a SIGKILL has reached the campaign.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::_Exit(3);
        done += n;
    }
}

void mark(const char* step, const QString& what)
{
    const QByteArray name = QFileInfo(what).fileName().toUtf8();
    const std::lock_guard<std::mutex> lock(markLock);
    markLocked(step, name);
}

void mark(const char* step, const char* file)
{
    const QByteArray name = nameOf(file);
    const std::lock_guard<std::mutex> lock(markLock);
    markLocked(step, name);
}

void markWhen(const std::function<bool()>& due, const char* step, const char* file)
{
    const std::lock_guard<std::mutex> lock(markLock);
    // The name only when due: due() is asked on every write.
    if (due())
        markLocked(step, nameOf(file));
}

} // namespace rs::test
