-- The grind history. Portable SQL for SQLite and PostgreSQL: TEXT, BIGINT, INTEGER and
-- DOUBLE PRECISION only; @BYTES@ becomes BLOB in SQLite and BYTEA in PostgreSQL.
-- Grinds are only ever inserted: a recorded grind is evidence.

CREATE TABLE schema_version (
  version INTEGER PRIMARY KEY,
  applied_at BIGINT NOT NULL
);

-- Every roll that has a grind, and its scrap diameter once someone has set it.
-- Its primary key serves the prefix search (roll_id >= p AND roll_id < next(p)).
CREATE TABLE roll (
  roll_id TEXT PRIMARY KEY,
  scrap_diameter DOUBLE PRECISION
);

CREATE TABLE grind (
  uuid TEXT PRIMARY KEY,
  recorded_at BIGINT NOT NULL,
  roll_id TEXT NOT NULL REFERENCES roll (roll_id),
  grinder TEXT NOT NULL,
  operator_name TEXT NOT NULL,
  language INTEGER NOT NULL,
  length_l DOUBLE PRECISION NOT NULL,
  wheel_width_s DOUBLE PRECISION NOT NULL,
  crown_rise_h DOUBLE PRECISION NOT NULL,
  spacing_m DOUBLE PRECISION NOT NULL,
  circle_d DOUBLE PRECISION NOT NULL,
  wheel_rise_vk DOUBLE PRECISION NOT NULL,
  dressing_rk DOUBLE PRECISION NOT NULL,
  tolerance DOUBLE PRECISION,
  diameter_before DOUBLE PRECISION,
  diameter_after DOUBLE PRECISION,
  shape TEXT NOT NULL,
  shape_parameters TEXT NOT NULL,
  largest_deviation DOUBLE PRECISION,
  largest_deviation_x DOUBLE PRECISION,
  largest_deviation_side INTEGER,
  achieved_crown DOUBLE PRECISION,
  taper DOUBLE PRECISION,
  largest_residual DOUBLE PRECISION,
  verdict INTEGER NOT NULL,
  protocol_path TEXT NOT NULL,
  protocol @BYTES@ NOT NULL
);

-- side: 0 left (-x), 1 right (+x).
CREATE TABLE reading (
  grind_uuid TEXT NOT NULL REFERENCES grind (uuid),
  idx INTEGER NOT NULL,
  x DOUBLE PRECISION NOT NULL,
  side INTEGER NOT NULL,
  value DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (grind_uuid, idx)
);

-- A roll's grinds, newest first; uuid breaks ties within a second so the order is stable.
CREATE INDEX grind_by_roll ON grind (roll_id, recorded_at DESC, uuid DESC);
-- The last grinds of all rolls, and of those out of tolerance.
CREATE INDEX grind_by_time ON grind (recorded_at DESC, uuid DESC);
CREATE INDEX grind_by_verdict ON grind (verdict, recorded_at DESC, uuid DESC);
