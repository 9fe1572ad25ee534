-- Brush rows of a library of version 7: no id of their own, the type text
-- marks erasers, profile types instead of a hardness.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 7;
CREATE TABLE [Brush] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [uuid] STRING, [type] STRING, [stampBlendType] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [name] STRING, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [profileType] INTEGER DEFAULT 0, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] BLOB, [thumbnail] BLOB, [thumbnailHD] BLOB, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0);
INSERT INTO Brush (uuid, type, name, stampBlendType, profileType, textureType, rotateToStroke, maximumRadius, extraParams)
  VALUES ('u-eraser', 'eraser', 'Erasers_Hard', 0, 2, 1, 0, 12, '{"wetness":0.5}'),
         ('u-odd', 'brush', 'Odd', 12, 9, 7, 1, 30, 'not json'),
         ('u-custom', 'brush', 'Custom', 3, 255, 2, 0, 5, NULL);
-- The short row and the columns of another kind.
INSERT INTO Brush (uuid, name, angle, squish) VALUES ('u-words', 'Words', 'ninety', x'00ff');
