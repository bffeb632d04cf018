-- The catalogue data file: title records, the two lists and the six sort orders.
-- Text columns use NOCASE, which the catalogue program replaces on each connection with its own
-- case-insensitive order that puts accented letters beside their base letter. Other SQLite tools
-- fall back to the built-in NOCASE: they read every table and view in full, but their searches
-- through a text index may miss rows, and their changes to Recordings can leave the indexes out of
-- the program's order (Repair rebuilds them).

PRAGMA application_id = 1381188422;  -- 'RSCF': marks a Reelshelf catalogue file
PRAGMA user_version = 1;             -- schema revision

CREATE TABLE Recordings (
    [Video Title]   VARCHAR(50)  COLLATE NOCASE,
    [Star(s)]       VARCHAR(100) COLLATE NOCASE,
    [Category Type] VARCHAR(50)  COLLATE NOCASE,
    [Media Type]    VARCHAR(50)  COLLATE NOCASE,
    [Volume #]      VARCHAR(5)   COLLATE NOCASE,
    [Location]      VARCHAR(15)  COLLATE NOCASE,
    [Notes]         TEXT         COLLATE NOCASE,
    [RecID]         INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE Categories (
    [Item] VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE Media (
    [Item] VARCHAR(50) COLLATE NOCASE
);

-- Each index also holds the row id, so it gives its view's order (field, then RecID) without sorting.
CREATE INDEX RecordingsTitle    ON Recordings ([Video Title]);
CREATE INDEX RecordingsStar     ON Recordings ([Star(s)]);
CREATE INDEX RecordingsCategory ON Recordings ([Category Type]);
CREATE INDEX RecordingsMedia    ON Recordings ([Media Type]);
CREATE INDEX RecordingsVolume   ON Recordings ([Volume #]);
CREATE INDEX RecordingsLocation ON Recordings ([Location]);

CREATE VIEW TitleSort    AS SELECT * FROM Recordings ORDER BY [Video Title], [RecID];
CREATE VIEW StarSort     AS SELECT * FROM Recordings ORDER BY [Star(s)], [RecID];
CREATE VIEW CategorySort AS SELECT * FROM Recordings ORDER BY [Category Type], [RecID];
CREATE VIEW MediaSort    AS SELECT * FROM Recordings ORDER BY [Media Type], [RecID];
CREATE VIEW VolumeSort   AS SELECT * FROM Recordings ORDER BY [Volume #], [RecID];
CREATE VIEW LocationSort AS SELECT * FROM Recordings ORDER BY [Location], [RecID];

INSERT INTO Categories (Item) VALUES
    ('Action'), ('Adventure'), ('Animation'), ('Children''s'), ('Comedy'), ('Documentary'),
    ('Drama'), ('Family'), ('Fantasy'), ('Home Video'), ('Horror'), ('Music'), ('Musical'),
    ('Mystery'), ('Romance'), ('Science Fiction'), ('Sports'), ('Thriller'), ('TV Series'),
    ('Western');

INSERT INTO Media (Item) VALUES
    ('DVD'), ('Blu-ray'), ('VHS'), ('S-VHS'), ('Video 8'), ('Hi8'), ('MiniDV'), ('Video CD'),
    ('LaserDisc'), ('Digital File');
