/* Sample rows for the sample plug-ins: two catalogues with materials and parts, and addresses.
   Run by isql-fb on a database made from the product schema. */
INSERT INTO md_cataloglist (id, name, catalogpin, isowncatalog) VALUES (1, 'Kitchen', 'SAMPLE-KITCHEN', 'F');
INSERT INTO md_cataloglist (id, name, catalogpin, isowncatalog) VALUES (2, 'Office', 'SAMPLE-OFFICE', 'F');

INSERT INTO md_material (id, number, id_cataloglist, name, price, weight, pieces, validfrom, isactive, notes)
    VALUES (1, 'K-100', 1, 'Base cabinet 60', 249.0, 31.5, 1, '2026-01-01', 'T', 'Two shelves, one drawer.');
INSERT INTO md_material (id, number, id_cataloglist, name, price, weight, pieces, validfrom, isactive, notes)
    VALUES (2, 'K-110', 1, 'Wall cabinet 60', 179.0, 18.0, 1, '2026-01-01', 'T', 'One shelf.');
INSERT INTO md_material (id, number, id_cataloglist, name, price, weight, pieces, validfrom, isactive)
    VALUES (3, 'K-900', 1, 'Handle, brushed steel', 6.5, 0.1, 2, '2026-01-01', 'T');
INSERT INTO md_material (id, number, id_cataloglist, name, price, weight, pieces, validfrom, isactive)
    VALUES (4, 'O-200', 2, 'Desk 160', 399.0, 42.0, 1, '2026-03-01', 'T');
INSERT INTO md_material (id, number, id_cataloglist, name, price, weight, pieces, validfrom, isactive)
    VALUES (5, 'O-210', 2, 'Pedestal, three drawers', 219.0, 24.0, 1, '2026-03-01', 'F');

INSERT INTO md_parts (id, id_cataloglist, id_material, partno, quantity) VALUES (1, 1, 1, 'Side panel', 2);
INSERT INTO md_parts (id, id_cataloglist, id_material, partno, quantity) VALUES (2, 1, 1, 'Shelf', 2);
INSERT INTO md_parts (id, id_cataloglist, id_material, partno, quantity) VALUES (3, 1, 2, 'Door', 1);
INSERT INTO md_parts (id, id_cataloglist, id_material, partno, quantity) VALUES (4, 2, 4, 'Top', 1);
INSERT INTO md_parts (id, id_cataloglist, id_material, partno, quantity) VALUES (5, 2, 4, 'Leg', 4);
INSERT INTO md_parts (id, id_cataloglist, id_material, partno, quantity) VALUES (6, 2, 5, 'Drawer', 3);

INSERT INTO add_main (id, custno, supno, name) VALUES (1, 1001, NULL, 'Sample Customer Ltd.');
INSERT INTO add_main (id, custno, supno, name) VALUES (2, NULL, 2001, 'Sample Supplier Inc.');

COMMIT;
