-- The next pass's correction table written from a grind, kept with it on the PC: its
-- format, gain, largest correction and smoothing, the target it was made for and the
-- residual's RMS it was made from; and, once the roll's next grind to the same target is
-- recorded, that grind and its residual's RMS, which say how much the correction helped.
-- The server's stays empty.
CREATE TABLE grind_correction (
  uuid TEXT PRIMARY KEY REFERENCES grind (uuid),
  written_at BIGINT NOT NULL,
  format TEXT NOT NULL,
  gain DOUBLE PRECISION NOT NULL,
  clamp DOUBLE PRECISION NOT NULL,
  cutoff DOUBLE PRECISION NOT NULL,
  target TEXT NOT NULL,
  residual_before DOUBLE PRECISION NOT NULL,
  next_uuid TEXT,
  residual_after DOUBLE PRECISION
);
