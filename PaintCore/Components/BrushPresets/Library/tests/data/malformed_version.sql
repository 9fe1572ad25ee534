-- A library of a version this program does not know.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 9;
CREATE TABLE [Configurations] ([Name] STRING,                     [Value] STRING);
