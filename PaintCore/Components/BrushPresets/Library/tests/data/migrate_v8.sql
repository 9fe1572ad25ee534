-- A library of version 8 to convert: brushes known by uuid with inline icons
-- and textures and wet values among their extra parameters, two brushes of one
-- name (in two cases), one without a name, sets of five columns, memberships
-- and favourites by uuid, and a legacy brush whose name maps to new ids.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 8;
CREATE TABLE [Brush] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [uuid] STRING, [type] STRING, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [name] STRING, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [profileType] INTEGER DEFAULT 0, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [strokeTimerInterval] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] BLOB, [thumbnail] BLOB, [thumbnailHD] BLOB, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0);
INSERT INTO Brush (uuid, type, name, thumbnail, texture, textureType, maximumRadius, extraParams)
  VALUES ('u-hard', 'eraser', 'Erasers_Hard', X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082008177CD72B60000000049454E44AE426082', NULL, 0, 12, NULL),
         ('u-twin1', 'brush', 'Twin', X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082008177CD72B60000000049454E44AE426082', X'89504E470D0A1A0A0000000D494844520000000200000002080000000057DD52F80000000E49444154789C6360706068F80F00030501C04E335BE90000000049454E44AE426082', 2, 5, '{"Strength":0.5,"dilution":0.25}'),
         ('u-twin2', 'brush', 'twin', NULL, NULL, 0, 6, NULL),
         ('u-nameless', 'brush', NULL, NULL, NULL, 0, 7, NULL),
         ('u-hatch', 'brush', 'Pencils_SoftHatchTexture', X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082008177CD72B60000000049454E44AE426082', X'89504E470D0A1A0A0000000D494844520000000200000002080000000057DD52F80000000E49444154789C6360706068F80F00030501C04E335BE90000000049454E44AE426082', 1, 4, NULL);
CREATE TABLE [BrushSet] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0);
INSERT INTO BrushSet (name, uuid, state, tier) VALUES ('Old set', 'set-old', '[common]', 20), ('Second', 'set-two', '[common]', 20);
CREATE TABLE [Brush_BrushSet_Map] ([brushUUID] STRING, [setUUID] STRING, [setIndex] INTEGER DEFAULT 0);
INSERT INTO Brush_BrushSet_Map VALUES ('u-hard', 'set-old', 1), ('u-twin1', 'set-old', 2), ('u-twin2', 'set-two', 1),
                                      ('u-nameless', 'set-two', 2), ('u-hatch', 'set-two', 3);
CREATE TABLE [BrushFavorites] ([brushUUID] STRING, [paletteIndex] DEFAULT 0);
INSERT INTO BrushFavorites VALUES ('u-twin2', 1), ('u-hard', 2);
