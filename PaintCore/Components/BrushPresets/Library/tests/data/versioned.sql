-- A library with one table; the test sets its user_version.
PRAGMA encoding = "UTF-16le";
CREATE TABLE [Configurations] ([Name] STRING,                     [Value] STRING);
INSERT INTO Configurations VALUES('QuickBrushSet', 'Old set');
