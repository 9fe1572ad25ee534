-- A small library standing alone: built-in brushes with their factory copies, a
-- user-made brush with its defaults, three sets in both set tables, their
-- memberships, icons, textures and favourites.  No quick set is stored.
PRAGMA encoding = "UTF-16le";
PRAGMA user_version = 100;

CREATE TABLE [Brush] ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [hardness] REAL DEFAULT 1, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] STRING, [thumbnail] STRING, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0, [mediaType] INTEGER DEFAULT 0, [autoCleanStrokeTip] BOOL DEFAULT 0, [metaParams] STRING, [personalizedName] STRING, [useTextureIcon] BOOL DEFAULT 0, [subImageOpacity] REAL DEFAULT 1, [subMediaType] INTEGER DEFAULT 0, [customizable] BOOL DEFAULT 0, [tiltFactor] REAL DEFAULT 1);
CREATE TABLE [BrushFactoryDefaults] ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [hardness] REAL DEFAULT 1, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] STRING, [thumbnail] STRING, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0, [mediaType] INTEGER DEFAULT 0, [autoCleanStrokeTip] BOOL DEFAULT 0, [metaParams] STRING, [personalizedName] STRING, [useTextureIcon] BOOL DEFAULT 0, [subImageOpacity] REAL DEFAULT 1, [subMediaType] INTEGER DEFAULT 0, [customizable] BOOL DEFAULT 0, [tiltFactor] REAL DEFAULT 1);
CREATE TABLE [CustomBrush] ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [hardness] REAL DEFAULT 1, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] STRING, [thumbnail] STRING, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0, [mediaType] INTEGER DEFAULT 0, [autoCleanStrokeTip] BOOL DEFAULT 0, [metaParams] STRING, [personalizedName] STRING, [useTextureIcon] BOOL DEFAULT 0, [subImageOpacity] REAL DEFAULT 1, [subMediaType] INTEGER DEFAULT 0, [customizable] BOOL DEFAULT 0, [tiltFactor] REAL DEFAULT 1);
CREATE TABLE [CustomBrushDefaults] ([id] STRING PRIMARY KEY COLLATE NOCASE, [stampBlendType] INTEGER DEFAULT 0, [strokeBlendMode] INTEGER DEFAULT 0, [angle] REAL DEFAULT 0, [flowJitter] REAL DEFAULT 0, [strokeOpacityJitter] REAL DEFAULT 0, [radiusJitter] REAL DEFAULT 0, [rotationJitter] REAL DEFAULT 0, [maximumFlow] REAL DEFAULT 0, [maximumFlowRange] REAL DEFAULT 0, [maximumRadius] REAL DEFAULT 0, [maximumRadiusRange] REAL DEFAULT 0, [minimumFlow] REAL DEFAULT 0, [minimumFlowRange] REAL DEFAULT 0, [minimumRadius] REAL DEFAULT 0, [minimumRadiusRange] REAL DEFAULT 0, [minimumStrokeOpacity] REAL DEFAULT 0, [maximumStrokeOpacity] REAL DEFAULT 0, [spacingNoise] REAL DEFAULT 0, [hardness] REAL DEFAULT 1, [rotateToStroke] INTEGER DEFAULT 0, [spacingBias] REAL DEFAULT 0, [squish] REAL DEFAULT 0, [useStrokeTimer] BOOL DEFAULT 0, [scaleSaturation] BOOL DEFAULT 0, [textureType] INTEGER DEFAULT 0, [texture] STRING, [thumbnail] STRING, [state] STRING DEFAULT common, [stamp1] BLOB, [stamp2] BLOB, [stamp3] BLOB, [stamp4] BLOB, [stamp5] BLOB, [extraParams] STRING, [tier] INTEGER DEFAULT 0, [isReserved] BOOL DEFAULT 0, [mediaType] INTEGER DEFAULT 0, [autoCleanStrokeTip] BOOL DEFAULT 0, [metaParams] STRING, [personalizedName] STRING, [useTextureIcon] BOOL DEFAULT 0, [subImageOpacity] REAL DEFAULT 1, [subMediaType] INTEGER DEFAULT 0, [customizable] BOOL DEFAULT 0, [tiltFactor] REAL DEFAULT 1);

-- Raw brushes (media 1 and 2 have no sliders), so loading keeps their values.
INSERT INTO Brush (id, mediaType, minimumRadius, maximumRadius, minimumRadiusRange, maximumRadiusRange, minimumFlow, maximumFlow, minimumFlowRange, maximumFlowRange, minimumStrokeOpacity, maximumStrokeOpacity, squish, thumbnail, texture, textureType, tier)
  VALUES ('pencil', 1, 1, 3, 0.1, 511, 0.5, 0.75, 0.01, 1, 1, 1, 1, 'GreyIcon', NULL, 0, 20),
         ('ink', 1, 2, 4, 0.1, 511, 0.25, 0.5, 0.01, 1, 1, 1, 1, 'FactoryIcon', 'FactoryTexture', 1, 20),
         ('chalk', 2, 10, 20, 0.1, 511, 0.5, 1, 0.01, 1, 1, 1, 0.5, 'GreyIcon', 'FactoryTexture', 1, 20),
         ('marker', 2, 8, 16, 0.1, 511, 0.5, 0.5, 0.01, 1, 1, 1, 1, 'FactoryIcon', NULL, 0, 20);
-- Grey 1 x 1 stamps: the ink's own, and the one its factory copy holds.
UPDATE Brush SET stamp1 = X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082008177CD72B60000000049454E44AE426082' WHERE id = 'ink';
INSERT INTO BrushFactoryDefaults SELECT * FROM Brush;
UPDATE BrushFactoryDefaults SET stamp1 = X'89504E470D0A1A0A0000000D494844520000000200000002080000000057DD52F80000000E49444154789C6360706068F80F00030501C04E335BE90000000049454E44AE426082' WHERE id = 'ink';
-- The user changed the pencil after it was installed.
UPDATE Brush SET maximumRadius = 9, personalizedName = 'My pencil', thumbnail = 'FactoryIcon' WHERE id = 'pencil';

INSERT INTO CustomBrush (id, mediaType, minimumRadius, maximumRadius, minimumRadiusRange, maximumRadiusRange, minimumFlow, maximumFlow, minimumFlowRange, maximumFlowRange, squish, thumbnail, personalizedName, customizable)
  VALUES ('Custom_A', 2, 5, 12, 0.1, 511, 0.5, 0.9, 0.01, 1, 1, 'GreyIcon', 'Mine', 1);
INSERT INTO CustomBrushDefaults SELECT * FROM CustomBrush;
UPDATE CustomBrush SET maximumRadius = 30 WHERE id = 'Custom_A';

CREATE TABLE [BrushSet] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0, [index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0);
CREATE TABLE [BrushSetFactoryDefaults] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0, [index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0);
INSERT INTO BrushSet (name, uuid, state, tier, [index], personalizedName, op)
  VALUES ('Sketching', 'set-sketch', '[common]', 20, 1, '', 0),
         ('Inking', 'set-ink', '[common]', 20, 2, 'My inks', 0),
         ('Empty', 'set-empty', '[common]', 20, 3, '', 0);
INSERT INTO BrushSetFactoryDefaults SELECT * FROM BrushSet;
UPDATE BrushSetFactoryDefaults SET personalizedName = '' WHERE uuid = 'set-ink';

CREATE TABLE [Brush_BrushSet_Map] ([brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, [op] INTEGER DEFAULT 0);
CREATE TABLE [Brush_BrushSet_MapFactoryDefaults] ([brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, [op] INTEGER DEFAULT 0);
INSERT INTO Brush_BrushSet_Map VALUES ('pencil', 'set-sketch', 1, 0), ('chalk', 'set-sketch', 2, 0), ('marker', 'set-sketch', 3, 0),
                                      ('ink', 'set-ink', 1, 0), ('marker', 'set-ink', 2, 0), ('Custom_A', 'set-ink', 3, 0);
INSERT INTO Brush_BrushSet_MapFactoryDefaults SELECT * FROM Brush_BrushSet_Map WHERE brushUUID <> 'Custom_A';

CREATE TABLE [BrushFavorites] ([brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0);
CREATE TABLE [BrushFavoritesFactoryDefaults] ([brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0);
INSERT INTO BrushFavorites VALUES ('pencil', 1, 20), ('ink', 2, 20);
INSERT INTO BrushFavoritesFactoryDefaults VALUES ('pencil', 1, 20);

CREATE TABLE [Icons] ([id] TEXT PRIMARY KEY COLLATE NOCASE, [img] BLOB, [imgHD] BLOB, [personalizedName] TEXT, [flags] DEFAULT 0);
INSERT INTO Icons VALUES('FactoryIcon', X'89504E470D0A1A0A0000000D494844520000000200000002080600000072B60D240000001549444154789C63F8CFC0F01F0C81F47F2E11390D00409A065F1140FFA00000000049454E44AE426082', NULL, 'Factory icon', 0);
INSERT INTO Icons VALUES('GreyIcon', X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082008177CD72B60000000049454E44AE426082', X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082008177CD72B60000000049454E44AE426082', NULL, 0);

CREATE TABLE [Textures] ([id] STRING PRIMARY KEY COLLATE NOCASE, [texture] BLOB, [personalizedName] STRING, [flags] DEFAULT 0);
INSERT INTO Textures VALUES('FactoryTexture', X'89504E470D0A1A0A0000000D494844520000000200000002080000000057DD52F80000000E49444154789C6360706068F80F00030501C04E335BE90000000049454E44AE426082', 'Paper', 18);
INSERT INTO Textures VALUES('Unused', X'89504E470D0A1A0A0000000D494844520000000200000002080000000057DD52F80000000E49444154789C6360706068F80F00030501C04E335BE90000000049454E44AE426082', 'Spare', 1);

CREATE TABLE [Configurations] ([Name] STRING,                     [Value] STRING);
