-- The catalogue data file: title records and the two lists; sortkeys.sql adds the six sort orders.
-- Text columns use NOCASE, which the catalogue program replaces on each connection with its own
-- case-insensitive comparison that puts accented letters beside their base letter; other SQLite
-- tools compare with the built-in NOCASE. No index depends on it, so the file is the same sound
-- database to every tool.

PRAGMA application_id = 1381188422;  -- 'RSCF': marks a Reelshelf catalogue file
PRAGMA user_version = 2;             -- schema revision: 2 keeps the sort orders in rs_SortKeys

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

INSERT INTO Categories (Item) VALUES
    ('Action'), ('Adventure'), ('Animation'), ('Children''s'), ('Comedy'), ('Documentary'),
    ('Drama'), ('Family'), ('Fantasy'), ('Home Video'), ('Horror'), ('Music'), ('Musical'),
    ('Mystery'), ('Romance'), ('Science Fiction'), ('Sports'), ('Thriller'), ('TV Series'),
    ('Western');

INSERT INTO Media (Item) VALUES
    ('DVD'), ('Blu-ray'), ('VHS'), ('S-VHS'), ('Video 8'), ('Hi8'), ('MiniDV'), ('Video CD'),
    ('LaserDisc'), ('Digital File');
