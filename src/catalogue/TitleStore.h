#pragma once

#include "TitleBuffer.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace rs {

class Database;

// Writes title records to the open catalogue, each change in one transaction, finding the title
// by its RecID (never by where a browse record set happens to stand). Failures are thrown as
// rs::EngineError; a failed change leaves the file as it was.
class TitleStore {
public:
    explicit TitleStore(std::shared_ptr<Database> db);

    // Stores a new title from the seven values of record; returns the RecID the engine gave it.
    qint64 add(const TitleRecord& record);
    // Stores the seven values over the title with this RecID; 3021 when it is no longer there.
    void change(qint64 recId, const TitleRecord& record);
    // Deletes the title with this RecID; 3021 when it is no longer there.
    void remove(qint64 recId);

    struct VolumeDeletion {
        std::vector<qint64> keys; // RecIDs of the deleted titles
        QStringList titles;       // their Video Titles, in title order
    };
    // Deletes every title whose Volume # equals volume as the engine compares text, all or
    // nothing. An empty volume never matches: nothing is deleted and the result is empty.
    VolumeDeletion removeVolume(const QString& volume);

private:
    std::shared_ptr<Database> m_db;
};

} // namespace rs
