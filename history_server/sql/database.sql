-- In the history's database, once, as a superuser, after
--   CREATE DATABASE rolls OWNER brimtal_owner;
-- The owner's tables get these grants as Brimtal creates them; nobody gets UPDATE or
-- DELETE on a grind.
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO brimtal_grinder, brimtal_inspector;
ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public
  GRANT SELECT, INSERT ON TABLES TO brimtal_grinder;
ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public
  GRANT SELECT ON TABLES TO brimtal_inspector;
