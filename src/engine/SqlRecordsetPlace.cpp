// Keeping a large record set up to date after single changes, without reading its keys again.

#include "engine/SqlRecordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

namespace rs {

bool SqlRecordset::sortsBefore(Statement& pair, qint64 a, qint64 b) const
{
    // The source orders the two records itself, so any ORDER BY (and any secondary order of its
    // own) is honoured without this code knowing it.
    pair.reset();
    sqlite3_bind_int64(pair.get(), 1, a);
    sqlite3_bind_int64(pair.get(), 2, b);
    const bool any = pair.step();
    const qint64 first = any ? pair.int64(0) : b;
    pair.reset();
    return first == a;
}

bool SqlRecordset::placeRecord(qint64 key)
{
    return guarded([&] {
        checkOpen();
        if (m_materialized) {
            requery();
            return false;
        }
        discardEdit();
        releaseStatements();
        sqlite3* h = m_db->handle();
        const auto old = std::find(m_keys.begin(), m_keys.end(), key);
        int from = int(old - m_keys.begin());
        if (old != m_keys.end())
            m_keys.erase(old);

        bool inSource = false;
        if (m_isTable || m_keyField < 0) {
            // A table: rows in the order they were added, which is the order of their keys.
            Statement there(h, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoteName(m_baseTable)));
            sqlite3_bind_int64(there.get(), 1, key);
            inSource = there.step();
            if (inSource)
                from = int(std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
        } else {
            // The statement that gives the keys in order is asked, not the whole record source: it
            // may be a cheaper form of the same order.
            const QString keys = QStringLiteral("WITH keys(k) AS (%1) ").arg(m_keysSql);
            Statement there(h, keys + QStringLiteral("SELECT 1 FROM keys WHERE k = ?"));
            sqlite3_bind_int64(there.get(), 1, key);
            inSource = there.step();
            if (inSource) {
                Statement pair(h, keys + QStringLiteral("SELECT k FROM keys WHERE k IN (?, ?)"));
                int lo = 0;
                int hi = int(m_keys.size());
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (sortsBefore(pair, key, m_keys[size_t(mid)]))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                from = lo;
            }
        }
        m_winStamp = -1;
        m_findStamp = -1;
        m_noMatch = false;
        if (inSource) {
            m_keys.insert(m_keys.begin() + from, key);
            m_pos = from;
            m_gap = false;
        } else {
            m_pos = std::clamp(from, 0, int(m_keys.size()));
            m_gap = m_pos < int(m_keys.size());
        }
        notifyCurrent();
        return inSource;
    });
}

void SqlRecordset::dropRecords(const std::vector<qint64>& keys)
{
    guarded([&] {
        checkOpen();
        if (m_materialized) {
            requery();
            return;
        }
        discardEdit();
        releaseStatements();
        const std::unordered_set<qint64> gone(keys.begin(), keys.end());
        const bool hadCurrent = hasCurrent();
        const qint64 current = hadCurrent ? m_keys[size_t(m_pos)] : 0;
        int before = 0; // dropped keys ahead of the current position
        size_t kept = 0;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            if (gone.count(m_keys[i])) {
                if (int(i) < m_pos)
                    ++before;
                continue;
            }
            m_keys[kept++] = m_keys[i];
        }
        m_keys.resize(kept);
        m_winStamp = -1;
        m_findStamp = -1;
        m_pos = std::clamp(m_pos - before, 0, int(m_keys.size()));
        m_gap = hadCurrent ? gone.count(current) > 0 && m_pos < int(m_keys.size()) : m_gap;
        notifyCurrent();
    });
}

} // namespace rs
