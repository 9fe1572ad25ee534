-- An empty library in big-endian UTF-16.
PRAGMA encoding = "UTF-16be";
PRAGMA user_version = 100;
-- The encoding is written with the first table.
CREATE TABLE Marker (x);
