-- Values of the wrong kind in every table that is read by position.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;
CREATE TABLE [Brush] ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [hardness] REAL DEFAULT 1, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] STRING, [thumbnail] STRING, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0, [mediaType] INTEGER DEFAULT 0, [autoCleanStrokeTip] BOOL DEFAULT 0, [metaParams] STRING, [personalizedName] STRING, [useTextureIcon] BOOL DEFAULT 0, [subImageOpacity] REAL DEFAULT 1, [subMediaType] INTEGER DEFAULT 0, [customizable] BOOL DEFAULT 0, [tiltFactor] REAL DEFAULT 1);
INSERT INTO Brush (id, mediaType, maximumRadius, minimumFlow, hardness, extraParams, metaParams, thumbnail, stamp2)
  VALUES ('words', 2, 'wide', 'thin', 'soft', 12, 3.5, x'0102', 'no image');
INSERT INTO Brush (id, mediaType, tiltFactor) VALUES (x'00FF00FF', 2, 'tilted');
CREATE TABLE [BrushSet] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0, [index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0);
INSERT INTO BrushSet (name, uuid, tier, [index], op) VALUES (x'41', x'00', 'high', 'first', 'none');
CREATE TABLE [Brush_BrushSet_Map] ([brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, [op] INTEGER DEFAULT 0);
INSERT INTO Brush_BrushSet_Map VALUES (x'77', x'00', 'last', 'op');
CREATE TABLE [BrushFavorites] ([brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0);
INSERT INTO BrushFavorites VALUES (x'00', 'one', 'two');
CREATE TABLE [Icons] ([id] TEXT PRIMARY KEY COLLATE NOCASE, [img] BLOB, [imgHD] BLOB, [personalizedName] TEXT, [flags] DEFAULT 0);
INSERT INTO Icons VALUES ('textual', 'not a picture', 42, x'00', 'flags');
CREATE TABLE [Textures] ([id] STRING PRIMARY KEY COLLATE NOCASE, [texture] BLOB, [personalizedName] STRING, [flags] DEFAULT 0);
INSERT INTO Textures VALUES (7, 3.25, NULL, x'FF');
CREATE TABLE [Configurations] ([Name] STRING,                     [Value] STRING);
INSERT INTO Configurations VALUES ('QuickBrushSet', x'00');
