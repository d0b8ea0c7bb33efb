-- A capability study reads five numbers of every grind in a period, in time order. This
-- index holds them, so that a year of a shop's grinds is read without touching the grinds'
-- rows (each carries its protocol) and a million in well under a second.

CREATE INDEX grind_for_capability ON grind (recorded_at, uuid, shape, grinder, crown_rise_h,
                                            tolerance, achieved_crown, taper, roll_id);
