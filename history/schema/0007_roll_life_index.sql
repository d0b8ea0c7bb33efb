-- The shop's list of rolls reads every roll's newest grinds' diameters and how many it had
-- lately: this index holds them in each roll's order of time, so that twenty thousand rolls
-- are read without touching a grind's row.

CREATE INDEX grind_for_life ON grind (roll_id, recorded_at DESC, uuid DESC, diameter_before,
                                      diameter_after);
