-- A grinder's login records a whole grind, its readings with it, and nothing else: no
-- reading for a grind already there, no roll without its grind, no row of schema_version
-- or unsent_grind, no table of its own. It loses INSERT on every table and calls
-- record_grind, which runs as the owner. A PC's history has no logins: this is the
-- server's alone, and a PC's file only counts the version.

-- The grind is one JSON object of its columns, read by the grind table's own row type, so
-- that a column a later migration adds needs no change here; its readings an array of
-- objects with x, side and value, numbered by their order. true: stored now; false: the
-- server held it already (sent twice, or by two PCs at once), and nothing was added.
-- A key that is no column of the grind table (one dropped by hand) fails the call rather
-- than dropping that value without a word.
@SERVER_ONLY@
CREATE FUNCTION record_grind(grind_row json, reading_rows json) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  strange_keys text;
  new_roll text;
  stored text;
BEGIN
  SELECT string_agg(quote_ident(k), ', ') INTO strange_keys
    FROM json_object_keys(grind_row) AS k
   WHERE NOT EXISTS (SELECT 1 FROM pg_attribute
                      WHERE attrelid = 'public.grind'::regclass AND attname = k
                        AND attnum > 0 AND NOT attisdropped);
  IF strange_keys IS NOT NULL THEN
    RAISE EXCEPTION 'the grind table has no column %', strange_keys USING ERRCODE = 'undefined_column';
  END IF;
  INSERT INTO roll (roll_id) VALUES (grind_row ->> 'roll_id')
    ON CONFLICT (roll_id) DO NOTHING RETURNING roll_id INTO new_roll;
  INSERT INTO grind SELECT * FROM json_populate_record(NULL::grind, grind_row)
    ON CONFLICT (uuid) DO NOTHING RETURNING uuid INTO stored;
  IF stored IS NULL THEN
    -- Held already: a roll named only by this call goes again.
    IF new_roll IS NOT NULL THEN
      DELETE FROM roll WHERE roll_id = new_roll;
    END IF;
    RETURN false;
  END IF;
  INSERT INTO reading (grind_uuid, idx, x, side, value)
    SELECT stored, r.ordinality - 1, r.x, r.side, r.value
      FROM json_populate_recordset(NULL::reading, reading_rows) WITH ORDINALITY AS r;
  RETURN true;
END
$$;

@SERVER_ONLY@ REVOKE ALL ON FUNCTION record_grind(json, json) FROM PUBLIC;
@SERVER_ONLY@ GRANT EXECUTE ON FUNCTION record_grind(json, json) TO brimtal_grinder;

-- What database.sql granted before: INSERT on every table, now and for tables to come.
-- The owner holds the tables and these defaults, so its Brimtal takes them back here.
@SERVER_ONLY@ REVOKE INSERT ON ALL TABLES IN SCHEMA public FROM brimtal_grinder;
@SERVER_ONLY@
ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public
  REVOKE INSERT ON TABLES FROM brimtal_grinder;
-- A function of the owner's is nobody's to call until granted.
@SERVER_ONLY@
ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;
-- No temporary tables: they could shadow a table for a function that names it loosely.
@SERVER_ONLY@
DO $$
BEGIN
  EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
END
$$;
