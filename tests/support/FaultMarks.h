#pragma once

// The child side of a fault campaign: a program doing the work reports its progress on stdout, a line
// a mark ("mark <n> <step> <file>"), for the campaign to aim its kills by. With a hold at mark n the
// program stops there and waits until it is killed, so a kill aimed before mark n lands before it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace rs::test {

// Takes a leading "--hold <n>" off args and holds at mark n from then on.
void takeMarkHold(QStringList& args);

// Writes line to stdout unbuffered; exits with 3 when stdout is gone.
void say(const QByteArray& line);

// The next mark with the file name of what (empty when what is empty).
void mark(const char* step, const QString& what);
// The next mark with the file name of file ("-" when there is none).
void mark(const char* step, const char* file);
// Marks only when due() says so; due() runs under the same lock as the marks, so that a count it
// keeps stays in step with them whichever thread calls.
void markWhen(const std::function<bool()>& due, const char* step, const char* file);

} // namespace rs::test
