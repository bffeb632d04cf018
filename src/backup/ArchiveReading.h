#pragma once

#include "backup/ZipReader.h"

#include <QString>

namespace rs {

class Prompt;

// What the utility keeps between runs of the archive reader, and one run with the text it adds to
// the restore tab's information box. Questions (replace, password) go to the prompt.
class ArchiveReading {
public:
    explicit ArchiveReading(Prompt& prompt) : m_prompt(prompt) {}

    struct Outcome {
        int code = 0;
        QString info;     // the information box's new text
        ZipTotals totals; // totals.written: files this run actually wrote
    };
    // A list run, or an extract run below root; restoreTab picks the texts of a failure.
    Outcome run(const QString& archive, bool listRun, bool restoreTab, const QString& root);

    qint64 memberCount() const { return m_memberCount; }
    void clearMembers() { m_memberCount = 0; }
    const QString& listing() const { return m_listing; }
    const QString& lastListed() const { return m_lastListed; }
    bool passwordRefused() const { return m_passwordRefused; }

private:
    Prompt& m_prompt;
    qint64 m_memberCount = 0;
    QString m_listing;
    QString m_lastListed;
    bool m_passwordRefused = false;
};

} // namespace rs
