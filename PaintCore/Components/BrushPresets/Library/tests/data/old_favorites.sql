-- A version 8 library whose favourites have no tier column.
PRAGMA user_version = 8;
CREATE TABLE [BrushFavorites] ([brushUUID] STRING, [paletteIndex] DEFAULT 0);
INSERT INTO BrushFavorites VALUES('old-uuid-1', 1);
INSERT INTO BrushFavorites VALUES('old-uuid-2', 2);
