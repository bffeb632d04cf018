-- The six sort orders, kept as keys beside the titles. A key is a byte string whose plain binary
-- order is the program's text order, so the indexes on the keys hold for every SQLite tool.
-- The program computes the keys (rs_sortkey). When any tool adds, changes or deletes a title, the
-- triggers mark its keys stale; the program renews stale keys when it opens the file and after
-- each change of its own. Until then a title added by another tool sorts first in the views.
-- Every object here is the program's own: its name starts with "rs_".

CREATE TABLE rs_SortKeys (
    RecID       INTEGER PRIMARY KEY,   -- the title's RecID
    Stale       INTEGER NOT NULL DEFAULT 1,
    TitleKey    BLOB,
    StarKey     BLOB,
    CategoryKey BLOB,
    MediaKey    BLOB,
    VolumeKey   BLOB,
    LocationKey BLOB
);

-- Within equal values the titles follow in title order; each index ends with the row id (RecID).
CREATE INDEX rs_TitleOrder    ON rs_SortKeys (TitleKey);
CREATE INDEX rs_StarOrder     ON rs_SortKeys (StarKey, TitleKey);
CREATE INDEX rs_CategoryOrder ON rs_SortKeys (CategoryKey, TitleKey);
CREATE INDEX rs_MediaOrder    ON rs_SortKeys (MediaKey, TitleKey);
CREATE INDEX rs_VolumeOrder   ON rs_SortKeys (VolumeKey, TitleKey);
CREATE INDEX rs_LocationOrder ON rs_SortKeys (LocationKey, TitleKey);
CREATE INDEX rs_StaleKeys     ON rs_SortKeys (Stale) WHERE Stale;

-- No statement here can fail on a conflict, whatever conflict rule the changing statement names.
CREATE TRIGGER rs_TitleAdded AFTER INSERT ON Recordings
BEGIN
    UPDATE rs_SortKeys SET Stale = 1 WHERE RecID = NEW.RecID;
    INSERT INTO rs_SortKeys (RecID, Stale) SELECT NEW.RecID, 1
        WHERE NOT EXISTS (SELECT 1 FROM rs_SortKeys WHERE RecID = NEW.RecID);
END;

-- Any update: a change of the row id itself does not count as one of RecID for "UPDATE OF".
CREATE TRIGGER rs_TitleChanged AFTER UPDATE ON Recordings
WHEN OLD.RecID IS NOT NEW.RecID
    OR OLD.[Video Title] IS NOT NEW.[Video Title] COLLATE BINARY
    OR OLD.[Star(s)] IS NOT NEW.[Star(s)] COLLATE BINARY
    OR OLD.[Category Type] IS NOT NEW.[Category Type] COLLATE BINARY
    OR OLD.[Media Type] IS NOT NEW.[Media Type] COLLATE BINARY
    OR OLD.[Volume #] IS NOT NEW.[Volume #] COLLATE BINARY
    OR OLD.[Location] IS NOT NEW.[Location] COLLATE BINARY
BEGIN
    DELETE FROM rs_SortKeys WHERE RecID = OLD.RecID AND OLD.RecID IS NOT NEW.RecID;
    UPDATE rs_SortKeys SET Stale = 1 WHERE RecID = NEW.RecID;
    INSERT INTO rs_SortKeys (RecID, Stale) SELECT NEW.RecID, 1
        WHERE NOT EXISTS (SELECT 1 FROM rs_SortKeys WHERE RecID = NEW.RecID);
END;

CREATE TRIGGER rs_TitleDeleted AFTER DELETE ON Recordings
BEGIN
    DELETE FROM rs_SortKeys WHERE RecID = OLD.RecID;
END;

-- The six saved sort queries: every field of Recordings in table order. CROSS JOIN keeps the key
-- index as the outer loop, so no tool sorts.
CREATE VIEW TitleSort AS SELECT r.* FROM rs_SortKeys AS k CROSS JOIN Recordings AS r ON r.RecID = k.RecID
    ORDER BY k.TitleKey, k.RecID;
CREATE VIEW StarSort AS SELECT r.* FROM rs_SortKeys AS k CROSS JOIN Recordings AS r ON r.RecID = k.RecID
    ORDER BY k.StarKey, k.TitleKey, k.RecID;
CREATE VIEW CategorySort AS SELECT r.* FROM rs_SortKeys AS k CROSS JOIN Recordings AS r ON r.RecID = k.RecID
    ORDER BY k.CategoryKey, k.TitleKey, k.RecID;
CREATE VIEW MediaSort AS SELECT r.* FROM rs_SortKeys AS k CROSS JOIN Recordings AS r ON r.RecID = k.RecID
    ORDER BY k.MediaKey, k.TitleKey, k.RecID;
CREATE VIEW VolumeSort AS SELECT r.* FROM rs_SortKeys AS k CROSS JOIN Recordings AS r ON r.RecID = k.RecID
    ORDER BY k.VolumeKey, k.TitleKey, k.RecID;
CREATE VIEW LocationSort AS SELECT r.* FROM rs_SortKeys AS k CROSS JOIN Recordings AS r ON r.RecID = k.RecID
    ORDER BY k.LocationKey, k.TitleKey, k.RecID;
