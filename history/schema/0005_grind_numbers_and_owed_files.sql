-- Each grind keeps the operator's and the grinder's numbers it was recorded with, for the
-- quality office's files: an export of grinds from several machines must not stamp them
-- all with one PC's numbers. A grind recorded before this version has none (NULL), and its
-- files leave the fields out rather than guess.
ALTER TABLE grind ADD COLUMN operator_number TEXT;
ALTER TABLE grind ADD COLUMN grinder_number TEXT;

-- The Q-DAS files a PC's grinds still owe their watched folder: filled in the grind's own
-- transaction, emptied as each file is written, so that a kill or a full disk between the
-- two leaves the file owed, never forgotten. The bytes are the file as it was due when
-- the grind was recorded, so a file found already there is known as Brimtal's own. The
-- server's stays empty.
CREATE TABLE unwritten_qdas (
  uuid TEXT PRIMARY KEY REFERENCES grind (uuid),
  folder TEXT NOT NULL,
  file_name TEXT NOT NULL,
  content @BYTES@ NOT NULL
);
