-- A capability study reads the largest deviation of every grind too, and every grind's time,
-- roll and grinder: the index holds them all, so that a million grinds are read without
-- touching a grind's row (each carries its protocol).

DROP INDEX grind_for_capability;
CREATE INDEX grind_for_capability ON grind (recorded_at, uuid, shape, grinder, crown_rise_h,
                                            tolerance, achieved_crown, taper, largest_deviation,
                                            roll_id);
