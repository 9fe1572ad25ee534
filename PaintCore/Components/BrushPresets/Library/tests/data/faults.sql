-- Fault injection: writes of the value 'poison' fail, as a full disk or a
-- constraint would.  The watched tables are made when missing.
CREATE TABLE IF NOT EXISTS [BrushFavorites] ([brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0);
CREATE TABLE IF NOT EXISTS [Icons] ([id] TEXT PRIMARY KEY COLLATE NOCASE, [img] BLOB, [imgHD] BLOB, [personalizedName] TEXT, [flags] DEFAULT 0);
CREATE TABLE IF NOT EXISTS [Textures] ([id] STRING PRIMARY KEY COLLATE NOCASE, [texture] BLOB, [personalizedName] STRING, [flags] DEFAULT 0);

CREATE TRIGGER refuse_poisoned_favorite BEFORE INSERT ON BrushFavorites
  WHEN NEW.brushUUID = 'poison' BEGIN SELECT RAISE(ABORT, 'injected failure'); END;
CREATE TRIGGER refuse_poisoned_icon BEFORE UPDATE ON Icons
  WHEN NEW.personalizedName = 'poison' BEGIN SELECT RAISE(ABORT, 'injected failure'); END;
CREATE TRIGGER refuse_poisoned_texture BEFORE UPDATE ON Textures
  WHEN NEW.personalizedName = 'poison' BEGIN SELECT RAISE(ABORT, 'injected failure'); END;
CREATE TRIGGER refuse_icon_deletion BEFORE DELETE ON Icons
  WHEN OLD.personalizedName = 'keep' BEGIN SELECT RAISE(ABORT, 'injected failure'); END;
