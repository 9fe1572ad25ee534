-- A settings table whose second row cannot be read: a computed column, added
-- after the rows, overflows for it.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;
CREATE TABLE [Configurations] ([Name] STRING, [Value] STRING);
INSERT INTO Configurations VALUES('QuickBrushSet', 'Fine');
INSERT INTO Configurations VALUES('broken', 'Unreadable');
ALTER TABLE Configurations ADD COLUMN [Check]
  AS (CASE WHEN Name = 'broken' THEN abs(-9223372036854775807 - 1) ELSE 0 END);
