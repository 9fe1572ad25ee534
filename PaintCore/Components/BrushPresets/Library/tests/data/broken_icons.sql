-- A user library whose "Icons" table lacks the columns a load reads.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;
CREATE TABLE [Icons] ([id] TEXT);
INSERT INTO Icons VALUES('Lonely');
