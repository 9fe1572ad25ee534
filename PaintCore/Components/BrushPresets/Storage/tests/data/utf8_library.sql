-- An empty library in UTF-8.
PRAGMA encoding = "UTF-8";
PRAGMA user_version = 100;
-- The encoding is written with the first table.
CREATE TABLE Marker (x);
