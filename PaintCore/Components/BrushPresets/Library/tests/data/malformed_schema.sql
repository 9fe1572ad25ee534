-- A library whose brush table has columns of another layout: the readers,
-- which take columns by position, must not read it.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;
CREATE TABLE [Brush] ([id] STRING PRIMARY KEY, [name] STRING, [maximumRadius] REAL, [stampBlendType] INTEGER);
INSERT INTO Brush VALUES ('pencil', 'Pencil', 3, 1);
