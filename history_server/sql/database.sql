-- In the history's database, once, as a superuser, after
--   CREATE DATABASE rolls OWNER brimtal_owner;
-- The owner's tables get these grants as Brimtal creates them. Nobody gets UPDATE or
-- DELETE on a grind, and nobody but the owner INSERT on any table: a grinder records a
-- grind through the owner's function record_grind (migration 4 makes it and grants
-- EXECUTE to brimtal_grinder alone), which adds the grind with its readings as one unit.
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO brimtal_grinder, brimtal_inspector;
ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public
  GRANT SELECT ON TABLES TO brimtal_grinder, brimtal_inspector;
-- Functions are everyone's to call unless said otherwise: the owner's are nobody's until
-- granted.
ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;
-- No temporary tables for anyone but the owner.
DO $$
BEGIN
  EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
END
$$;
