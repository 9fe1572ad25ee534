-- A library without brush tables: its sets name brushes that do not exist.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;
CREATE TABLE [BrushSet] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0, [index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0);
INSERT INTO BrushSet (name, uuid, [index]) VALUES ('Lonely', 'set-lonely', 1);
CREATE TABLE [Brush_BrushSet_Map] ([brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, [op] INTEGER DEFAULT 0);
INSERT INTO Brush_BrushSet_Map VALUES ('ghost', 'set-lonely', 1, 0);
