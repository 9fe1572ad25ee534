-- Brush rows of the current layout with values out of range and of other kinds.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;
CREATE TABLE [Brush] ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [hardness] REAL DEFAULT 1, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] STRING, [thumbnail] STRING, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0, [mediaType] INTEGER DEFAULT 0, [autoCleanStrokeTip] BOOL DEFAULT 0, [metaParams] STRING, [personalizedName] STRING, [useTextureIcon] BOOL DEFAULT 0, [subImageOpacity] REAL DEFAULT 1, [subMediaType] INTEGER DEFAULT 0, [customizable] BOOL DEFAULT 0, [tiltFactor] REAL DEFAULT 1);
INSERT INTO Brush (id, stampBlendType, strokeBlendMode, textureType, tiltFactor, mediaType, rotateToStroke, subMediaType)
  VALUES ('range', 12, 40, 7, 0.5, 1, 2, 3),
         ('rule', 2, 5, 2, 2.5, 2, 0, 0),
         ('nomedia', 0, 3, 1, 1, 2147483647, 1, 0);
-- Text in REAL columns, a blob as the icon id, a number as the extra
-- parameters, a text as a stamp.
INSERT INTO Brush (id, mediaType, maximumRadius, angle, thumbnail, extraParams, metaParams, stamp1, personalizedName)
  VALUES ('kinds', 2, 'wide', 'left', x'41424344', 42, 7.5, 'not a picture', x'00');
