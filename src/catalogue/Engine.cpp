/*
 * Keeps an error's number and description and formats both as UTF-8.
 */
#include "Engine.h"

namespace rs {

EngineError::EngineError(int number, QString description)
    : m_info{number, std::move(description)},
      m_what(QStringLiteral("Error %1: %2").arg(number).arg(m_info.description).toUtf8())
{
}

} // namespace rs
